/** The shell's own commands; the page names them only through this type. */
export type AppCommand =
  | 'show_widget'
  | 'hide_widget'
  | 'toggle_widget'
  | 'open_dashboard'
  | 'hide_dashboard'
  | 'close_dashboard'
  | 'minimize_dashboard'
  | 'toggle_maximize_dashboard'
  | 'center_dashboard'
  | 'drag_window'
  | 'reset_widget_position'
  | 'set_widget_has_pet'
  | 'set_widget_scale'
  | 'is_onboard_flag'
  | 'open_browser'
  | 'get_launch_on_startup'
  | 'set_launch_on_startup'
  | 'register_custom_shortcut';

/** The framework's own operations the bridge modules call (checked against the page's grant). */
export type FrameworkOperation =
  | 'window:start_dragging'
  | 'window:minimize'
  | 'window:toggle_maximize'
  | 'window:hide'
  | 'window:center'
  | 'event:listen'
  | 'event:unlisten'
  | 'event:emit'
  | 'autostart:enable'
  | 'autostart:disable'
  | 'autostart:is_enabled';

export type CommandArgs = Record<string, unknown>;
