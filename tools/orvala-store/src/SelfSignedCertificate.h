#pragma once
// A certificate and key made when the store starts, for https on this machine only: valid for
// 127.0.0.1, ::1 and localhost for two days. Clients trust it by its PEM file.
#include <filesystem>
#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include "Platform/foundation/Error.h"

namespace orvalastore {

struct SelfSignedCertificate {
  std::unique_ptr<X509, decltype(&X509_free)> certificate{nullptr, X509_free};
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};

  static platform::Result<SelfSignedCertificate> make();
  // Writes the certificate (not the key) as PEM.
  platform::Status writeCertificatePEM(const std::filesystem::path& path) const;
};

}  // namespace orvalastore
