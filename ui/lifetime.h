// Pointers that stay sound while handlers destroy things.
#pragma once

#include <utility>
#include <vector>

namespace ui {

/// Shares the ownership of an object that counts its references with `AddRef` and `Release`.
template <typename T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() {
    if (object_) object_->Release();
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

/// The base of everything that a `Weak` can point to.
class Watched {
 public:
  class Link {
   protected:
    Link() = default;
    Link(const Link&) = delete;
    ~Link() { PointTo(nullptr); }

    void PointTo(Watched* target);
    Watched* Target() const { return target_; }

   private:
    friend Watched;
    Watched* target_ = nullptr;
    Link* previous_ = nullptr;
    Link* next_ = nullptr;
  };

 protected:
  Watched() = default;
  Watched(const Watched&) = delete;
  ~Watched() { DropWatchers(); }

  void DropWatchers() {
    while (firstLink_) firstLink_->PointTo(nullptr);
  }

 private:
  Link* firstLink_ = nullptr;
};

inline void Watched::Link::PointTo(Watched* target) {
  if (target_) {
    (previous_ ? previous_->next_ : target_->firstLink_) = next_;
    if (next_) next_->previous_ = previous_;
  }
  target_ = target;
  previous_ = nullptr;
  next_ = target ? std::exchange(target->firstLink_, this) : nullptr;
  if (next_) next_->previous_ = this;
}

/// A plain pointer that becomes null when its object dies.
template <typename T>
class Weak : Watched::Link {
 public:
  Weak() = default;
  Weak(T* object) { PointTo(object); }  // NOLINT(google-explicit-constructor)
  Weak(const Weak& other) : Weak(other.get()) {}
  Weak& operator=(const Weak& other) { return *this = other.get(); }
  Weak& operator=(T* object) {
    PointTo(object);
    return *this;
  }

  T* get() const { return static_cast<T*>(Target()); }
  T* operator->() const { return get(); }
  operator T*() const { return get(); }  // NOLINT(google-explicit-constructor)
};

/// Objects that may come, go and die while the list is being walked, also by a walk nested in another.
template <typename T>
class WeakList {
 public:
  void Add(T& object) {
    if (!Find(object)) entries_.push_back(&object);
  }

  void Remove(T& object) {
    if (auto* entry = Find(object)) *entry = nullptr;
  }

  template <typename Visit>
  void ForEach(Visit visit) {
    ++walks_;
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (T* object = entries_[i]) visit(*object);
    }
    if (--walks_ == 0) std::erase(entries_, nullptr);
  }

 private:
  Weak<T>* Find(T& object) {
    for (auto& entry : entries_) {
      if (entry == &object) return &entry;
    }
    return nullptr;
  }

  std::vector<Weak<T>> entries_;
  int walks_ = 0;
};

/// Gives a variable another value until the end of the scope.
template <typename T>
class [[nodiscard]] ScopedValue {
 public:
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), saved_(std::exchange(variable, value)) {}
  ScopedValue(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = saved_; }

 private:
  T& variable_;
  T saved_;
};

/// The one object of a class, made on first use and never destroyed.
template <typename T>
struct Singleton {
  static T& GetInstance() {
    static T* const instance = new T;
    return *instance;
  }
};

}  // namespace ui
