/*
 * Makes a P-256 key and an X.509 certificate signed with that same key, and writes the certificate
 * out as PEM. make() sets the fields and extensions first and signs last, because the signature
 * covers what was set before it.
 */
#include "tools/orvala-store/src/SelfSignedCertificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace orvalastore {

namespace {

// Builds the extension from OpenSSL's text syntax. The certificate stands as both issuer and
// subject because it signs itself. X509_add_ext stores a copy, so the extension is freed here
// whether or not adding it worked.
bool addExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) return false;
  bool added = X509_add_ext(certificate, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  return added;
}

}  // namespace

platform::Result<SelfSignedCertificate> SelfSignedCertificate::make() {
  SelfSignedCertificate made;
  made.key.reset(EVP_EC_gen("P-256"));
  if (!made.key) return platform::Result<SelfSignedCertificate>::failure("no key could be made");
  made.certificate.reset(X509_new());
  X509* certificate = made.certificate.get();
  if (!certificate) return platform::Result<SelfSignedCertificate>::failure("no certificate could be made");
  // The version field counts from zero: 2 means X.509 v3, which extensions need.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  // Starting an hour back lets a client whose clock runs a little behind accept it.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 2 * 24 * 3600);
  X509_set_pubkey(certificate, made.key.get());
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("orvala-store"), -1, -1,
                             0);
  X509_set_issuer_name(certificate, name);
  if (!addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE") ||
      !addExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1,IP:::1,DNS:localhost") ||
      X509_sign(certificate, made.key.get(), EVP_sha256()) == 0)
    return platform::Result<SelfSignedCertificate>::failure("the certificate could not be signed");
  return made;
}

platform::Status SelfSignedCertificate::writeCertificatePEM(const std::filesystem::path& path) const {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return platform::Status::failure("cannot write " + path.string());
  bool written = PEM_write_X509(file, certificate.get()) == 1;
  // Closing flushes buffered bytes, so a full disk may show only here.
  if (std::fclose(file) != 0) written = false;
  return written ? platform::Status::ok() : platform::Status::failure("cannot write " + path.string());
}

}  // namespace orvalastore
