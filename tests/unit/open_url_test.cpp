/*
 * Table test of is_web_address: only absolute http or https addresses count, with the scheme in
 * any letter case.
 */
#include "platform/open_url.hpp"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    std::string text;
    bool web;
};

class WebAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, OnlyAbsoluteHttpAndHttps) { EXPECT_EQ(platform::is_web_address(GetParam().text), GetParam().web); }

// Schemes other than http and https, relative or scheme-relative forms, a blank inside the
// address, a double quote and an embedded NUL are rejected. The NUL row passes an explicit length
// of 25, so the string keeps the bytes after the NUL. Quotes and semicolons in the query are
// accepted, and so is a path of 100000 characters.
INSTANTIATE_TEST_SUITE_P(
    Table, WebAddress,
    testing::Values(AddressCase{"https://doi.org/10.1037/a0012345", true}, AddressCase{"http://example.com", true},
                    AddressCase{"HTTPS://EXAMPLE.COM/A?b=c#d", true}, AddressCase{"hTtP://example.com:8080/", true},
                    AddressCase{"https://example.com/?q=';touch%20x;'", true},
                    AddressCase{"ms-settings:startupapps", false}, AddressCase{"x-apple.systempreferences:com", false},
                    AddressCase{"file:///etc/passwd", false}, AddressCase{"/etc/passwd", false},
                    AddressCase{"javascript:alert(1)", false}, AddressCase{"mailto:a@example.com", false},
                    AddressCase{"example.com", false}, AddressCase{"//example.com/path", false},
                    AddressCase{"https://exa mple.com", false}, AddressCase{"https://example.com/\"q\"", false},
                    AddressCase{"https://example.com/a b", false}, AddressCase{"", false},
                    AddressCase{"https ://example.com", false}, AddressCase{"httpx://example.com", false},
                    AddressCase{std::string("https://example.com/\0evil", 25), false},
                    AddressCase{"https://example.com/" + std::string(100000, 'a'), true}));

}  // namespace
