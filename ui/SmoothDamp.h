#pragma once
#include <cmath>
#include <limits>

// Critically damped smoothing towards a target, one step at a time; the
// velocity carries the state between steps. Used by the side menu (time step
// 1, speed limit) and by Appear (real step, no limit).
namespace ui {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
  float length() const { return std::sqrt(dot(*this)); }
  bool operator==(const Vec3&) const = default;
};

inline Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime,
                       float maxSpeed = std::numeric_limits<float>::infinity(), float deltaTime = 1) {
  float T = std::max(0.0001f, smoothTime);
  float omega = 2 / T;
  float x = omega * deltaTime;
  float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 d = current - target;
  float maxLength = maxSpeed * T;
  if (float len = d.length(); len > maxLength) d = d * (maxLength / len);
  Vec3 reach = current - d;
  Vec3 t = (velocity + d * omega) * deltaTime;
  velocity = (velocity - t * omega) * k;
  Vec3 p = reach + (d + t) * k;
  // Never past the target: arriving ends the motion.
  if ((target - current).dot(p - target) > 0) {
    p = target;
    velocity = (p - target) * (1 / deltaTime);
  }
  return p;
}

}  // namespace ui
