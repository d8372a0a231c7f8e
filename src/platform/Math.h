/*
 * Small value types for vectors, rotations and colours, with their arithmetic inline and the
 * trigonometric parts of Quaternion in Math.cpp. Vectors and colours start at their defaults and
 * accept any float. Quaternion's rotation and inverse hold only at unit length, which AngleAxis
 * and Slerp produce and the product of unit quaternions keeps up to rounding.
 */
#pragma once

#include <cmath>
#include <cstring>

namespace platform {

struct Vector2 {
  float x = 0, y = 0;

  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend Vector2 operator*(float s, Vector2 a) { return a * s; }
  friend Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  // Compares as floats do: +0 equals -0, and a vector holding a NaN is not equal to itself.
  // SameBits below decides both cases the other way.
  friend bool operator==(Vector2 a, Vector2 b) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vector3 operator*(float s, Vector3 a) { return a * s; }
  friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  friend bool operator==(Vector3 a, Vector3 b) = default;
  Vector3& operator+=(Vector3 b) { return *this = *this + b; }
  Vector3& operator-=(Vector3 b) { return *this = *this - b; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // t is not clamped, unlike in Quaternion::Slerp: from 2 to 6 with t = 1.5 gives 8.
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  static Vector3 One() { return {1, 1, 1}; }
};

// Unit quaternion for orientation; planar games mostly turn about z.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static Quaternion Identity() { return {}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(Vector3 degrees);  // applied z, then x, then y
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  Vector3 EulerAngles() const;  // degrees, each in [0, 360)
  // The conjugate, which undoes the rotation only for a unit quaternion.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }

  // The order matters: a * b turns a vector by b first and then by a, which Euler() relies on.
  friend Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  // Rotates v without building a matrix. For 90 degrees about z and v = (1, 0, 0), t is (0, 1.414,
  // 0), t * w is (0, 1, 0) and Cross(u, t) is (-1, 0, 0), so the sum is (0, 1, 0).
  friend Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
  }
  friend bool operator==(Quaternion a, Quaternion b) = default;

 private:
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
};

// Bit for bit the same: +0 and -0 differ, and a NaN is the same as itself. For telling a value
// set again from a change.
template <typename T>
bool SameBits(const T& a, const T& b) {
  // Compares padding bytes too, so T should be a plain type without padding, such as the float
  // structs here.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Opaque white by default. Lerp blends alpha like the other channels and does not clamp t.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color a, Color b) = default;
  static Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

}  // namespace platform
