#pragma once

// For tests only (header-only, so it stays out of the library): a fresh self-signed server
// certificate, made with the OpenSSL API, and its PEM file to trust it by.

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace platform {

class TestCertificate {
 public:
  // `altName` as OpenSSL writes a subjectAltName: "IP:127.0.0.1", "DNS:elsewhere.invalid".
  TestCertificate(const std::string& altName, const std::filesystem::path& pemFile) : pemFile_(pemFile) {
    key_ = EVP_EC_gen("P-256");
    cert_ = X509_new();
    if (!key_ || !cert_) throw std::runtime_error("TestCertificate: OpenSSL could not make a key");
    static std::atomic<long> serial{1};
    bool ok = X509_set_version(cert_, 2) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(cert_), serial++) == 1 &&
              X509_gmtime_adj(X509_getm_notBefore(cert_), -3600) && X509_gmtime_adj(X509_getm_notAfter(cert_), 86400) &&
              X509_set_pubkey(cert_, key_) == 1;
    X509_NAME* name = X509_get_subject_name(cert_);
    ok = ok && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                          reinterpret_cast<const unsigned char*>("plumvale test server"), -1, -1, 0) == 1;
    ok = ok && X509_set_issuer_name(cert_, name) == 1;
    // Its own issuer, so the PEM file alone is the trust anchor.
    ok = ok && AddExtension(NID_basic_constraints, "critical,CA:TRUE") &&
         AddExtension(NID_key_usage, "critical,digitalSignature,keyCertSign") &&
         AddExtension(NID_ext_key_usage, "serverAuth") && AddExtension(NID_subject_key_identifier, "hash") &&
         AddExtension(NID_subject_alt_name, altName.c_str());
    ok = ok && X509_sign(cert_, key_, EVP_sha256()) > 0;
    if (!ok) throw std::runtime_error("TestCertificate: OpenSSL could not make the certificate");
    FILE* file = std::fopen(pemFile_.c_str(), "w");
    if (!file) throw std::runtime_error("TestCertificate: cannot write " + pemFile_.string());
    ok = PEM_write_X509(file, cert_) == 1;
    std::fclose(file);
    if (!ok) throw std::runtime_error("TestCertificate: cannot write " + pemFile_.string());
  }
  ~TestCertificate() {
    X509_free(cert_);
    EVP_PKEY_free(key_);
  }
  TestCertificate(const TestCertificate&) = delete;
  TestCertificate& operator=(const TestCertificate&) = delete;

  X509* Certificate() const { return cert_; }
  EVP_PKEY* Key() const { return key_; }
  const std::filesystem::path& PemFile() const { return pemFile_; }

 private:
  bool AddExtension(int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert_, cert_, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) return false;
    const bool added = X509_add_ext(cert_, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
  }

  std::filesystem::path pemFile_;
  EVP_PKEY* key_ = nullptr;
  X509* cert_ = nullptr;
};

}  // namespace platform
