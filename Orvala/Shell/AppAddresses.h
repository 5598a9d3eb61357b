#pragma once
// The outside addresses the app opens or names: the maker's web site and its pages, the maker's
// account on the social network, and the network's web host. Each is a setting of the app's
// bundle (its Info.plist key below), with the default given here when the bundle has none, so a
// build for another maker changes the bundle, not the code.
//
//   makerWebSite()          "OrvalaMakerWebSite"       https://orvala.example
//   makerAccountName()      "OrvalaMakerAccountName"   orvala
//   socialNetworkWebHost()  "OrvalaSocialWebHost"      https://twitter.com

#include <string>

namespace orvala {

std::string makerWebSite();
// The site's host name without the scheme ("orvala.example"), as the tutorial's tip names it.
std::string makerWebSiteDomain();
// The page that explains what full access means for the keyboard.
std::string fullAccessHelpPage();
std::string makerAccountName();
std::string socialNetworkWebHost();

}  // namespace orvala
