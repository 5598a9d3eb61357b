#pragma once
// Links that leave the app: a prefilled post on the social network, and any link given as text.
// Both hand the URL to the application (Application::openURL), which opens it when something
// here can; neither reports the outcome. Main thread only.

#include <string>
#include <string_view>

namespace orvala {

// `text` percent-encoded as a URL query value: every byte of its UTF-8 form outside the
// unreserved characters (ASCII letters, digits, "-", ".", "_", "~") becomes "%" and two
// uppercase hexadecimal digits, so "&", "=", "+" and "#" cannot end or change the value.
std::string percentEncodedQueryValue(std::string_view text);

// The network app's compose link ("twitter://post?message=...") and the web compose page
// ("<web host>/intent/tweet?text=...") for the text.
std::string socialPostAppURL(std::string_view text);
std::string socialPostWebURL(std::string_view text);

// Opens the compose link in the network's app when the system can open it, else the web page.
void composeSocialPost(std::string_view text);

// Opens `link` when it is a URL; a string that is not one opens nothing.
void openURLString(const std::string& link);

}  // namespace orvala
