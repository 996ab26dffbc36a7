/*
 * Builds, multiplies, applies and inverts 4x4 matrices stored column by column, so the element at
 * a row and column is m[column * 4 + row]. Vectors are columns on the right of a matrix, which
 * means that in a product the rightmost factor acts first. Rotation and Trs rely on that order,
 * and Inverse undoes what they build.
 */
#include "engine/core/math.h"

#include <numbers>

namespace engine {

// Elements 12 to 14 are the top three rows of the last column, the part that TransformPoint adds
// and TransformVector leaves out.
Mat4 Mat4::Translation(Vec3 t) {
  Mat4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::Scale(Vec3 s) {
  Mat4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

// Starts from the identity and fills only the four elements of the plane that turns. At 90
// degrees, Z takes +X to +Y, X takes +Y to +Z, and Y takes +Z to +X.
static Mat4 AxisRotation(int axis, float degrees) {
  const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(rad), s = std::sin(rad);
  Mat4 r;
  if (axis == 0) {  // X
    r.m[5] = c, r.m[6] = s, r.m[9] = -s, r.m[10] = c;
  } else if (axis == 1) {  // Y
    r.m[0] = c, r.m[2] = -s, r.m[8] = s, r.m[10] = c;
  } else {  // Z
    r.m[0] = c, r.m[1] = s, r.m[4] = -s, r.m[5] = c;
  }
  return r;
}

Mat4 Mat4::Rotation(Vec3 e) { return AxisRotation(1, e.y) * AxisRotation(0, e.x) * AxisRotation(2, e.z); }

// A point is scaled, then rotated, then moved. With scale 2, 90 degrees about Z and translation
// (10, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
Mat4 Mat4::Trs(Vec3 t, Vec3 e, Vec3 s) { return Translation(t) * Rotation(e) * Scale(s); }

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      // Row `row` of this matrix times column `c` of the other; k steps along the row on the left
      // and down the column on the right.
      for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = sum;
    }
  return r;
}

// Takes the point's fourth coordinate as 1 and ignores the bottom row, without a perspective
// divide, so it suits affine matrices only.
Vec3 Mat4::TransformPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::TransformVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::Inverse() const {
  // Cofactor expansion; the matrices here are small affine ones, so precision is no concern.
  const auto& a = m;
  Mat4 inv;
  auto& o = inv.m;
  // Each element receives a signed 3x3 determinant, already transposed into its final place; all
  // sixteen still have to be divided by the determinant of the whole matrix.
  o[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
         a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  o[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
         a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  o[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] -
         a[12] * a[7] * a[9];
  o[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
          a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  o[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
         a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  o[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
         a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  o[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
         a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  o[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
          a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  o[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
         a[13] * a[3] * a[6];
  o[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] +
         a[12] * a[3] * a[6];
  o[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] -
          a[12] * a[3] * a[5];
  o[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] +
          a[12] * a[2] * a[5];
  o[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
         a[9] * a[3] * a[6];
  o[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
         a[8] * a[3] * a[6];
  o[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
          a[8] * a[3] * a[5];
  o[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
          a[8] * a[2] * a[5];
  // The first column of the input times the first row of the cofactors gives the determinant. For
  // a scale of (2, 4, 5), o[0] is 20 and the determinant 40, so the first element ends as 0.5.
  float det = a[0] * o[0] + a[1] * o[4] + a[2] * o[8] + a[3] * o[12];
  // A scale with a zero axis ends here, as its determinant is 0 and the division below would have
  // no finite result.
  if (det == 0) return Identity();
  for (auto& v : o) v /= det;
  return inv;
}

}  // namespace engine
