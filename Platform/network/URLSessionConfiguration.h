#pragma once
// How a URL session behaves: time-outs, connections per host, the trusted certificates, and for
// a background session its identifier and shared container.
#include <optional>
#include <string>

namespace platform {

struct URLSessionConfiguration {
  // Empty for a default session; set for a background session.
  std::string identifier;
  // The app group whose container holds a background session's downloads while they run;
  // empty: the system's temporary folder.
  std::string sharedContainerIdentifier;
  // Seconds a transfer may go without a byte moving before it fails with TimedOut.
  // 0 or less: no such limit.
  double timeoutIntervalForRequest = 60;
  // Seconds a whole transfer may take, from its first resume. 0 or less: no limit, so a
  // download of any size may run as long as bytes keep arriving (the request time-out
  // still applies).
  double timeoutIntervalForResource = 7 * 24 * 3600;
  // At most this many connections to one host at a time; further tasks wait their turn.
  int HTTPMaximumConnectionsPerHost = 6;
  // A PEM file of the only certificates to trust for https, instead of the system's.
  // Defaults to the environment variable ORVALA_TRUSTED_CERTIFICATES (for a store server on
  // this machine with its own certificate, see tools/orvala-store), else the system's.
  std::optional<std::string> trustedCertificatesFile;

  static URLSessionConfiguration defaultSessionConfiguration();
  static URLSessionConfiguration backgroundSessionConfiguration(std::string identifier);

  bool isBackground() const { return !identifier.empty(); }
};

}  // namespace platform
