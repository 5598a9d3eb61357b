#pragma once
// A host for text-engine tests: a provider that answers a host text field (or none), so a test
// can type into a field, swap it, take it away or drop the provider altogether.

#include <memory>
#include <string>

#include "OrvalaKeyboard/TextEngine/RichTextDocumentProxy.h"
#include "Platform/keyboardhost/HostTextField.h"

namespace orvala::testing {

class FieldProvider : public platform::TextDocumentProxyProvider {
 public:
  std::shared_ptr<platform::TextDocumentProxy> providedTextDocumentProxy() override {
    ++asked;
    return proxy;
  }
  std::shared_ptr<platform::TextDocumentProxy> proxy;
  int asked = 0;
};

// A field with the cursor after `before`, followed by `after`; a provider for it; the proxy.
struct Host {
  explicit Host(const std::string& before = "", const std::string& after = "")
      : field(std::make_shared<platform::HostTextField>(before + after, countCharacters(before))),
        provider(std::make_shared<FieldProvider>()),
        proxy(provider) {
    provider->proxy = field;
  }
  static std::size_t countCharacters(const std::string& text);

  std::shared_ptr<platform::HostTextField> field;
  std::shared_ptr<FieldProvider> provider;
  RichTextDocumentProxy proxy;
};

}  // namespace orvala::testing
