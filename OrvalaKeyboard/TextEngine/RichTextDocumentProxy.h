#pragma once
// The TextManipulator over the host's text-document proxy. It keeps no text and no proxy: every
// operation asks the provider for the host's current proxy, so it follows the host as fields
// come and go. A provider that has gone, or that answers none, reads as empty text and swallows
// edits.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/TextEngine/TextManipulator.h"
#include "Platform/keyboardhost/TextDocumentProxy.h"

namespace orvala {

class RichTextDocumentProxy : public TextManipulator {
 public:
  // The provider is held weakly.
  explicit RichTextDocumentProxy(std::weak_ptr<platform::TextDocumentProxyProvider> textDocumentProxyProvider);

  std::shared_ptr<platform::TextDocumentProxyProvider> textDocumentProxyProvider() const { return provider_.lock(); }
  void setTextDocumentProxyProvider(std::weak_ptr<platform::TextDocumentProxyProvider> provider) {
    provider_ = std::move(provider);
  }
  // The host's proxy at this moment, or null.
  virtual std::shared_ptr<platform::TextDocumentProxy> textDocumentProxy() const;

  std::string textBefore() const override;
  std::string textAfter() const override;
  void insertText(const std::string& text) override;
  void deleteBackward(int count) override;
  std::string deleteWhitespaceAndDelimiterOrWord() override;
  std::optional<std::string> getWordBefore() const override;
  std::optional<std::string> getWordAfter() const override;
  std::optional<std::string> getCurrentWord() const override;
  std::optional<std::string> getBeforeUntilWhitespace() const override;
  int countSpacesBefore() const override;
  std::optional<std::string> getCharacterBefore() const override;
  std::optional<std::string> getCharacterAfter() const override;
  std::string getContext() const override;
  std::vector<std::string> getHistory(std::optional<int> limit) const override;
  std::optional<std::string> getFirstConnectedDelimiter() const override;
  void moveCursor(int offset) override;

 private:
  std::weak_ptr<platform::TextDocumentProxyProvider> provider_;
};

}  // namespace orvala
