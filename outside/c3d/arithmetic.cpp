// Fixed-point values, points and matrices.
#include "library.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace c3d {

Vector Normalized(Vector v)
{
    double length = std::sqrt(Dot(v, v));
    return length > 0 ? v * (1.0 / length) : Vector{};
}

Vector Transform(const C3DMatrix& matrix, Vector v)
{
    const auto& m = matrix.m;
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0],
            v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2]};
}

C3DMatrix Multiply(const C3DMatrix& first, const C3DMatrix& then)
{
    C3DMatrix product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += first.m[r][k] * then.m[k][c];
            product.m[r][c] = sum;
        }
    return product;
}

} // namespace c3d

using namespace c3d;

MODULE_EXPORT Fixed _FIXRATIO(SHORT numerator, SHORT denominator)
{
    return _FIX_DIV(Fixed(numerator) * FixedOne, Fixed(denominator) * FixedOne);
}

MODULE_EXPORT Fixed _FIX_DIV(Fixed numerator, Fixed denominator)
{
    if (denominator == 0) {
        if (numerator == 0)
            return 0;
        return numerator > 0 ? 2147483647 : -2147483647 - 1;
    }
    return SaturateFixed(double(numerator) * 65536.0 / double(denominator));
}

MODULE_EXPORT void _SETPT3D(C3DPoint* point, Fixed x, Fixed y, Fixed z)
{
    if (!point)
        return;
    point->x = x;
    point->y = y;
    point->z = z;
}

MODULE_EXPORT void _ADDPT3D(const C3DPoint* a, const C3DPoint* b, C3DPoint* sum)
{
    if (!a || !b || !sum)
        return;
    _SETPT3D(sum, SaturateFixed(double(a->x) + b->x), SaturateFixed(double(a->y) + b->y),
             SaturateFixed(double(a->z) + b->z));
}

MODULE_EXPORT void _SUBPT3D(const C3DPoint* a, const C3DPoint* b, C3DPoint* difference)
{
    if (!a || !b || !difference)
        return;
    _SETPT3D(difference, SaturateFixed(double(a->x) - b->x), SaturateFixed(double(a->y) - b->y),
             SaturateFixed(double(a->z) - b->z));
}

MODULE_EXPORT C3DMatrix* _GETMATRIX(SHORT which)
{
    if (which < 0 || which > 2)
        return nullptr;
    return &TheLibrary().matrices[static_cast<std::size_t>(which)];
}

MODULE_EXPORT void _ROTATEABOUTLINEMATRIX(C3DMatrix* matrix, const C3DPoint* a, const C3DPoint* b,
                                          Fixed degrees)
{
    if (!matrix || !a || !b)
        return;
    Vector origin = FromPoint(*a);
    Vector axis = Normalized(FromPoint(*b) - origin);
    if (Dot(axis, axis) == 0)
        return;
    double angle = FromFixed(degrees) * std::numbers::pi / 180.0;
    double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    double x = axis.x, y = axis.y, z = axis.z;
    // The turn about the axis through the origin (written for column
    // vectors, stored transposed): about an upward axis a positive angle
    // turns +z towards +x, clockwise as seen from above.
    C3DMatrix turn;
    double r[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                      {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                      {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            turn.m[j][i] = r[i][j];
    C3DMatrix toOrigin, back;
    toOrigin.m[3][0] = -origin.x;
    toOrigin.m[3][1] = -origin.y;
    toOrigin.m[3][2] = -origin.z;
    back.m[3][0] = origin.x;
    back.m[3][1] = origin.y;
    back.m[3][2] = origin.z;
    *matrix = Multiply(Multiply(Multiply(*matrix, toOrigin), turn), back);
}

MODULE_EXPORT void _APPLYTRANSFORM(const C3DMatrix* matrix, const C3DPoint* in, C3DPoint* out)
{
    if (!matrix || !in || !out)
        return;
    Vector v = Transform(*matrix, FromPoint(*in));
    _SETPT3D(out, ToFixed(v.x), ToFixed(v.y), ToFixed(v.z));
}

MODULE_EXPORT void* _NEWPTRCLEAR(LONG bytes)
{
    if (bytes <= 0)
        return nullptr;
    return std::calloc(static_cast<std::size_t>(bytes), 1);
}

MODULE_EXPORT void _MEMFREE(void* block)
{
    std::free(block);
}
