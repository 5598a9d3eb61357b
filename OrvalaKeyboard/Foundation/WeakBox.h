#pragma once
// Boxes that hold an object without keeping it alive, for observer lists and references back to
// an owner. A box whose object has gone reads as empty.

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace orvala {

template <class T>
class Weak {
 public:
  explicit Weak(const std::shared_ptr<T>& value) : value_(value) {}
  // The object, or null once it has gone.
  std::shared_ptr<T> value() const { return value_.lock(); }

 private:
  std::weak_ptr<T> value_;
};

// The same for an object of any type. The object is given back as the type it was boxed as.
class AnyWeak {
 public:
  template <class T>
  explicit AnyWeak(const std::shared_ptr<T>& value) : value_(value), type_(typeid(T)) {}

  // The object, or null once it has gone.
  std::shared_ptr<void> value() const { return value_.lock(); }

  // The object as T when it was boxed as exactly T and is still alive; null otherwise.
  template <class T>
  std::shared_ptr<T> valueAs() const {
    if (type_ != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(value_.lock());
  }

 private:
  std::weak_ptr<void> value_;
  std::type_index type_;
};

}  // namespace orvala
