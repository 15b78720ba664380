#include "construction.h"

#include <cmath>
#include <numbers>

namespace qenvyn::construction {

namespace {

// A 2 x 2 matrix [[a, b], [c, d]].
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1;
};

Matrix operator*(const Matrix& x, const Matrix& y)
{
    return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c, x.c * y.b + x.d * y.d};
}
Matrix operator+(const Matrix& x, const Matrix& y)
{
    return {x.a + y.a, x.b + y.b, x.c + y.c, x.d + y.d};
}

double ResistanceOf(const Layer& layer)
{
    return layer.heatCapacity > 0 ? layer.thickness / layer.conductivity : layer.resistance;
}

// The transmission element B (temperature to flux) of the layers at
// s = -beta, and its derivative by beta.
struct Transmission {
    double value = 0;
    double derivative = 0;
};

// One layer's matrix at s = -beta, and where `derivative` is given, its
// derivative by beta.
Matrix LayerAt(const Layer& layer, double beta, Matrix* derivative = nullptr)
{
    if (layer.heatCapacity <= 0) {
        if (derivative)
            *derivative = {0, 0, 0, 0};
        return {1, layer.resistance, 0, 1};
    }
    double k = layer.conductivity, L = layer.thickness;
    double alpha = k / layer.heatCapacity;
    double w = std::sqrt(beta / alpha);
    double t = w * L, sine = std::sin(t), cosine = std::cos(t);
    if (derivative) {
        double dw = 1.0 / (2.0 * alpha * w);
        *derivative = {-L * sine * dw, (L * cosine * w - sine) / (k * w * w) * dw,
                       -k * (sine + w * L * cosine) * dw, -L * sine * dw};
    }
    return {cosine, sine / (k * w), -k * w * sine, cosine};
}

Transmission TransmissionAt(const std::vector<Layer>& layers, double beta)
{
    Matrix product, derivative{0, 0, 0, 0};
    for (const Layer& layer : layers) {
        Matrix dm;
        Matrix m = LayerAt(layer, beta, &dm);
        derivative = derivative * m + product * dm;
        product = product * m;
    }
    return {product.b, derivative.b};
}

// B alone at s = -beta, as TransmissionAt gives it, for the scan of the
// roots, which needs no derivative.
double TransmissionValueAt(const std::vector<Layer>& layers, double beta)
{
    Matrix product;
    for (const Layer& layer : layers)
        product = product * LayerAt(layer, beta);
    return product.b;
}

// dB/ds at s = 0 from the first-order terms of each layer's matrix.
double SlopeAtZero(const std::vector<Layer>& layers)
{
    Matrix product, derivative{0, 0, 0, 0};
    for (const Layer& layer : layers) {
        double R = ResistanceOf(layer);
        double C = layer.heatCapacity > 0 ? layer.heatCapacity * layer.thickness : 0;
        Matrix m{1, R, 0, 1};
        Matrix dm{R * C / 2, R * R * C / 6, C, R * C / 2};
        derivative = derivative * m + product * dm;
        product = product * m;
    }
    return derivative.b;
}

// The roots beta of B(-beta) up to `limit`, scanned in steps of sqrt(beta)
// fine enough to separate neighbouring roots, each refined by bisection.
std::vector<double> Roots(const std::vector<Layer>& layers, double limit)
{
    double thermalThickness = 0;
    for (const Layer& layer : layers)
        if (layer.heatCapacity > 0)
            thermalThickness += layer.thickness / std::sqrt(layer.conductivity / layer.heatCapacity);
    std::vector<double> roots;
    if (thermalThickness <= 0)
        return roots;
    constexpr double StepsPerRootSpacing = 40;
    constexpr double MaxSteps = 1e6;
    double top = std::sqrt(limit);
    double h = std::numbers::pi / thermalThickness / StepsPerRootSpacing;
    if (top / h > MaxSteps)
        h = top / MaxSteps;
    double previous = h * 1e-3;
    double previousValue = TransmissionValueAt(layers, previous * previous);
    for (double x = h; x <= top + h; x += h) {
        double value = TransmissionValueAt(layers, x * x);
        if ((value < 0) != (previousValue < 0)) {
            double lo = previous, hi = x, loValue = previousValue;
            for (int i = 0; i < 80; ++i) {
                double mid = (lo + hi) / 2;
                // Neighbouring doubles: the midpoint is one of them, whose
                // side is known, and no further halving moves either end.
                if (mid <= lo || mid >= hi)
                    break;
                double midValue = TransmissionValueAt(layers, mid * mid);
                if ((midValue < 0) == (loValue < 0)) {
                    lo = mid;
                    loValue = midValue;
                } else {
                    hi = mid;
                }
            }
            double root = (lo + hi) / 2;
            if (root * root <= limit)
                roots.push_back(root * root);
        }
        previous = x;
        previousValue = value;
    }
    return roots;
}

} // namespace

std::optional<Response> ComputeResponse(const std::vector<Layer>& layers, double step)
{
    double totalResistance = 0;
    for (const Layer& layer : layers) {
        if (layer.heatCapacity > 0 && (layer.conductivity <= 0 || layer.thickness <= 0))
            return std::nullopt;
        double R = ResistanceOf(layer);
        if (!(R >= 0) || !std::isfinite(R))
            return std::nullopt;
        totalResistance += R;
    }
    if (layers.empty() || !(totalResistance > 0) || !(step > 0))
        return std::nullopt;

    Response response;
    response.uValue = 1.0 / totalResistance;
    // Terms that decay by e^-40 within one step no longer show.
    std::vector<double> betas = Roots(layers, 40.0 / step);
    if (betas.empty()) {
        response.values = {response.uValue};
        return response;
    }
    // The ramp response r(t) = U t + c0 + sum of c_m e^(-beta_m t).
    std::vector<double> residues;
    for (double beta : betas) {
        double slope = -TransmissionAt(layers, beta).derivative; // dB/ds at s = -beta
        residues.push_back(1.0 / (beta * beta * slope));
    }
    double c0 = -SlopeAtZero(layers) / (totalResistance * totalResistance);
    auto transient = [&](double t) {
        double sum = 0;
        for (std::size_t m = 0; m < betas.size(); ++m)
            sum += residues[m] * std::exp(-betas[m] * t);
        return sum;
    };
    double U = response.uValue;
    response.commonRatio = std::exp(-betas.front() * step);
    // Triangular pulse: r(step) / step, then second differences of r, with
    // r(0) = 0.
    response.values.push_back((U * step + c0 + transient(step)) / step);
    response.values.push_back((-c0 + transient(2 * step) - 2 * transient(step)) / step);
    for (int j = 2; j < MaxResponseValues; ++j) {
        double value = 0;
        for (std::size_t m = 0; m < betas.size(); ++m) {
            double decay = std::exp(-betas[m] * step);
            value += residues[m] * std::exp(-betas[m] * (j - 1) * step) * (decay - 1) * (decay - 1);
        }
        value /= step;
        // Once a value follows from the one before by the common ratio, the
        // rest do too: the slowest term is all that is left.
        if (std::fabs(value - response.commonRatio * response.values.back()) <= 1e-9 * U)
            break;
        response.values.push_back(value);
    }
    return response;
}

} // namespace qenvyn::construction
