// One setting of a collider (its size, radius, centre, trigger flag): reads and is assigned like a plain
// value, and a change tells the collider's physics world at once, so a step looks only at the colliders
// that changed instead of at every one.
#pragma once

#include <utility>

namespace platform {

class Collider;
void ColliderSettingChanged(Collider& collider);

template <class T>
class ColliderSetting {
  public:
    ColliderSetting(const T& value = T{}) : value_(value) {}
    ColliderSetting(const ColliderSetting& other) : value_(other.value_) {}  // a copy's collider links it
    ColliderSetting& operator=(const ColliderSetting& other) { return *this = other.value_; }
    ColliderSetting& operator=(const T& value) {
        if (!(value_ == value)) {
            value_ = value;
            if (owner_) ColliderSettingChanged(*owner_);
        }
        return *this;
    }

    operator const T&() const { return value_; }
    const T& Get() const { return value_; }

    // Templates of the maths library do not look through the conversion: spell out the common ones.
    friend bool operator==(const ColliderSetting& a, const T& b) { return a.value_ == b; }
    template <class U>
    friend auto operator+(const ColliderSetting& a, const U& b) -> decltype(std::declval<const T&>() + b) {
        return a.value_ + b;
    }
    template <class U>
    friend auto operator-(const ColliderSetting& a, const U& b) -> decltype(std::declval<const T&>() - b) {
        return a.value_ - b;
    }
    template <class U>
    friend auto operator*(const ColliderSetting& a, const U& b) -> decltype(std::declval<const T&>() * b) {
        return a.value_ * b;
    }
    template <class U>
    friend auto operator*(const U& a, const ColliderSetting& b) -> decltype(a * std::declval<const T&>()) {
        return a * b.value_;
    }

  private:
    friend class Collider;
    T value_;
    Collider* owner_ = nullptr;  // while in a physics world
};

}  // namespace platform
