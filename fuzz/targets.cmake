# The fuzz targets: <name>.cpp builds fuzz_<name>; seeds/<name>/ is its starting corpus.
set(BRINDLET_FUZZ_TARGETS asset_path page_message command_args shortcut_text web_address)
