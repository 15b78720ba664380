// A construction's response to a pulse of outside temperature, as the
// construction graph reads it through its storage slot 0.
#include "ModelFixture.h"

#include <cmath>
#include <numbers>
#include <vector>

using namespace qenvyn;

namespace {

// The layout a construction keeps in its storage slot 0: its U-value, the count of values stored,
// the common ratio of the geometric tail that follows them, and the values themselves, one per
// hour.
struct Response {
    float uValue = 0;
    std::int32_t count = 0;
    float ratio = 0;
    std::vector<float> values;

    // The values with the geometric tail summed to the end.
    double SteadyStateSum() const
    {
        double sum = 0;
        for (float value : values)
            sum += value;
        // After the last stored value the series is taken as geometric, last·ratio + last·ratio² +
        // …, which sums to last·ratio/(1 − ratio); it reads the last value, so at least one value
        // is expected. With ratio 0 the tail adds nothing: values {0.35} sum to 0.35.
        return sum + values.back() * ratio / (1 - ratio);
    }
};

// The block holds a float at byte 0, a 32-bit count at 4 and a float ratio at 8, then count floats
// from byte 12, four bytes apart; a count of 3 reads values at bytes 12, 16 and 20.
Response ResponseAt(const void* block)
{
    Response response;
    const auto* at = static_cast<const std::byte*>(block);
    response.uValue = LoadFloat(at);
    response.count = LoadInt32(at + 4);
    response.ratio = LoadFloat(at + 8);
    for (std::int32_t i = 0; i < response.count; ++i)
        response.values.push_back(LoadFloat(at + 12 + 4 * std::size_t(i)));
    return response;
}

} // namespace

class ConstructionResponse : public ModelFixture {
protected:
    // The three command indexes are looked up by name once the base setup has run; every helper
    // below stores through them.
    void SetUp() override
    {
        ModelFixture::SetUp();
        construction = CommandIndex("CONSTRUCTION");
        layers = CommandIndex("LAYERS");
        material = CommandIndex("MATERIAL");
    }

    // Stores one float (type 0) into the given element of an array keyword, or into the keyword
    // itself when the element is -1; 5 is the status every successful store in these tests
    // returns.
    void Number(int c, const char* command, const char* keyword, LONG r, float value, SHORT element = -1)
    {
        ASSERT_EQ(Set(c, KeywordIndex(command, keyword), &value, r, 0, element), 5) << keyword;
    }
    // The value stored is the symbol of the named component's name, with type 5, so the keyword
    // refers to that component.
    void Names(int c, const char* command, const char* keyword, LONG r, LONG named, SHORT element = -1)
    {
        std::int32_t symbol = Reference(named).Symbol();
        ASSERT_EQ(Set(c, KeywordIndex(command, keyword), &symbol, r, 5, element), 5) << keyword;
    }
    // The thickness is in inches, or in millimetres once the model's unit flags mark it metric.
    LONG Material(const char* name, float inches, float conductivity, float density, float specificHeat)
    {
        LONG m = VYNCREATEOBJECT(material, 0, name);
        Number(material, "MATERIAL", "THICKNESS", m, inches);
        Number(material, "MATERIAL", "CONDUCTIVITY", m, conductivity);
        Number(material, "MATERIAL", "DENSITY", m, density);
        Number(material, "MATERIAL", "SPECIFIC-HEAT", m, specificHeat);
        return m;
    }
    // A construction of these materials, outside first.
    LONG Construction(const char* name, const std::vector<LONG>& materials)
    {
        // Element i of the layers' MATERIAL array takes the i-th material, so element 0 is the
        // outside layer.
        LONG l = VYNCREATEOBJECT(layers, 0, (std::string(name) + " Layers").c_str());
        for (std::size_t i = 0; i < materials.size(); ++i)
            Names(layers, "LAYERS", "MATERIAL", l, materials[i], static_cast<SHORT>(i));
        LONG c = VYNCREATEOBJECT(construction, 0, name);
        Names(construction, "CONSTRUCTION", "LAYERS", c, l);
        // Kept so a test can change the layers of the construction it has just made.
        lastLayers = l;
        return c;
    }

    int construction = 0, layers = 0, material = 0;
    LONG lastLayers = 0;
};

TEST_F(ConstructionResponse, OneLayerMatchesTheSeriesOfItsRoots)
{
    // 8 in of concrete: k = 1 Btu/h-ft-F, 140 lb/ft3, 0.2 Btu/lb-F.
    LONG concrete = Material("Concrete", 8, 1.0f, 140, 0.2f);
    LONG wall = Construction("Wall", {concrete});
    // The recalculation computes each construction's response; it returns 0 here and 2 in the test
    // with two constructions that lack layers.
    ASSERT_EQ(VYNRECALCGEOMETRY(), 0);
    void* block = VYNGETAAPTRVIANSAVE(construction, 0, wall, 0);
    ASSERT_NE(block, nullptr);
    Response response = ResponseAt(block);

    // By hand: r(t) = U t - C/6 + sum (-1)^(m+1) 2C/(m pi)^2 e^(-beta_m t),
    // beta_m = a (m pi / L)^2; the values are r(1), then its second
    // differences.
    const double L = 8.0 / 12, k = 1.0, heat = 140 * 0.2, U = k / L, C = heat * L, a = k / heat;
    const double pi = std::numbers::pi;
    // The response to a unit ramp of outside temperature, held at zero for t ≤ 0 so that ramp(0) =
    // ramp(-1) = 0 and the first second difference gives r(1) itself. Here L = 0.667 ft, U = 1.5,
    // C = 28 × 0.667 = 18.7 and a = 1/28.
    auto ramp = [&](double t) {
        double r = U * t - C / 6;
        for (int m = 1; m <= 400; ++m)
            r += (m % 2 ? 2 : -2) * C / (m * m * pi * pi) * std::exp(-a * m * m * pi * pi / (L * L) * t);
        return t <= 0 ? 0.0 : r;
    };
    // U = k/L = 1/(8/12) = 1.5.
    EXPECT_NEAR(response.uValue, 1.5, 1e-6);
    // The ratio is e^(−β₁) for one hour, the slowest term, which outlasts all the others.
    EXPECT_NEAR(response.ratio, std::exp(-a * pi * pi / (L * L)), 1e-6);
    ASSERT_GE(response.count, 8);
    ASSERT_LE(response.count, 120);
    for (int j = 0; j < response.count; ++j)
        EXPECT_NEAR(response.values[std::size_t(j)], ramp(j + 1) - 2 * ramp(j) + ramp(j - 1), 1e-5)
            << "hour " << j;
    // The tail continues the series geometrically.
    double next = ramp(response.count + 1) - 2 * ramp(response.count) + ramp(response.count - 1);
    // The first value past the stored ones is the last value times the ratio.
    EXPECT_NEAR(response.values.back() * response.ratio, next, 1e-6);
    // The second differences telescope to the ramp's final slope U, so all values with the tail
    // sum to 1.5.
    EXPECT_NEAR(response.SteadyStateSum(), 1.5, 1e-4);
}

TEST_F(ConstructionResponse, LayersInSeriesSumToTheirUValue)
{
    LONG brick = Material("Brick", 4, 0.5f, 120, 0.2f);
    LONG board = Material("Board", 2, 0.02f, 2, 0.3f);
    LONG gap = VYNCREATEOBJECT(material, 0, "Air Gap");
    // With this TYPE value the gap counts only by its RESISTANCE of 0.9, as the expected R shows.
    std::int32_t resistance = SymbolOfValue(KeywordIndex("MATERIAL", "TYPE"), 2);
    ASSERT_EQ(Set(material, KeywordIndex("MATERIAL", "TYPE"), &resistance, gap, 5), 5);
    Number(material, "MATERIAL", "RESISTANCE", gap, 0.9f);
    LONG gypsum = Material("Gypsum", 0.5f, 0.1f, 50, 0.26f);
    LONG wall = Construction("Cavity", {brick, gap, board, gypsum});
    // The layer's own thickness stands before the material's.
    Number(layers, "LAYERS", "THICKNESS", lastLayers, 3, 0);
    LONG quick = VYNCREATEOBJECT(construction, 0, "Quick");
    std::int32_t byU = SymbolOfValue(KeywordIndex("CONSTRUCTION", "TYPE"), 2);
    ASSERT_EQ(Set(construction, KeywordIndex("CONSTRUCTION", "TYPE"), &byU, quick, 5), 5);
    Number(construction, "CONSTRUCTION", "U-VALUE", quick, 0.35f);
    ASSERT_EQ(VYNRECALCGEOMETRY(), 0);

    // R = 0.5 + 0.9 + 8.333 + 0.417 = 10.15, so the U-value is about 0.0985.
    double R = (3.0 / 12) / 0.5 + 0.9 + (2.0 / 12) / 0.02 + (0.5 / 12) / 0.1;
    Response cavity = ResponseAt(VYNGETAAPTRVIANSAVE(construction, 0, wall, 0));
    EXPECT_NEAR(cavity.uValue, 1 / R, 1e-6);
    EXPECT_GT(cavity.ratio, 0);
    EXPECT_LT(cavity.ratio, 1);
    // The tolerance is scaled by 1/R to stay relative to so small a U-value.
    EXPECT_NEAR(cavity.SteadyStateSum(), 1 / R, 1e-4 / R);
    Response byValue = ResponseAt(VYNGETAAPTRVIANSAVE(construction, 0, quick, 0));
    // A construction given by its U-value gets a single value equal to it and no tail.
    EXPECT_EQ(byValue.count, 1);
    EXPECT_EQ(byValue.ratio, 0);
    EXPECT_FLOAT_EQ(byValue.values[0], 0.35f);
}

TEST_F(ConstructionResponse, AConstructionWithoutLayersHasNoResponse)
{
    LONG bare = VYNCREATEOBJECT(construction, 0, "Bare");
    LONG empty = Construction("Empty", {});
    // Neither construction has layers, so neither gets a response block.
    EXPECT_EQ(VYNRECALCGEOMETRY(), 2);
    EXPECT_EQ(VYNGETAAPTRVIANSAVE(construction, 0, bare, 0), nullptr);
    EXPECT_EQ(VYNGETAAPTRVIANSAVE(construction, 0, empty, 0), nullptr);
}

TEST_F(ConstructionResponse, MetricLayersAreInMillimetresAndKilojoulesWithAnHourOf3600Seconds)
{
    // A metric model, as a metric input file leaves the unit flags.
    std::byte* unitFlags = Resolve(block.Int32(block::UnitFlags), 8);
    ASSERT_NE(unitFlags, nullptr);
    StoreInt32(unitFlags, 1);
    // 200 mm of concrete: 1.4 W/m-K, 2000 kg/m3, 0.9 kJ/kg-K.
    LONG wall = Construction("Slab", {Material("Concrete", 200, 1.4f, 2000, 0.9f)});
    ASSERT_EQ(VYNRECALCGEOMETRY(), 0);
    Response response = ResponseAt(VYNGETAAPTRVIANSAVE(construction, 0, wall, 0));
    // a = k/(ρc) with the kilojoules made joules (0.9 kJ = 900 J) and the hour 3600 s; U = 1.4/0.2
    // = 7.
    const double L = 0.2, a = 1.4 / (2000 * 900.0);
    EXPECT_NEAR(response.uValue, 7, 1e-5);
    EXPECT_NEAR(response.ratio, std::exp(-a * std::numbers::pi * std::numbers::pi / (L * L) * 3600), 1e-6);
    EXPECT_NEAR(response.SteadyStateSum(), 7, 1e-3);
}

// A change of a construction's layers, or of one of their materials, computes
// its response again at once; a change that is put back restores it, and a
// construction the change does not reach keeps its own.
TEST_F(ConstructionResponse, ChangedLayersAndMaterialsComputeTheResponseAgain)
{
    LONG concrete = Material("Concrete", 8, 1.0f, 140, 0.2f);
    LONG board = Material("Board", 2, 0.02f, 2, 0.3f);
    LONG wall = Construction("Wall", {concrete});
    LONG wallLayers = lastLayers;
    LONG panel = Construction("Panel", {board});
    ASSERT_EQ(VYNRECALCGEOMETRY(), 0);
    // Committing here makes this state the one a later rollback returns to.
    TESSAROINSTALLVALUES(1);
    auto uValue = [&](LONG c) {
        const void* block = VYNGETAAPTRVIANSAVE(construction, 0, c, 0);
        return block ? ResponseAt(block).uValue : -1.0f;
    };
    ASSERT_NEAR(uValue(wall), 1.5, 1e-6);
    // The board alone: 0.02/(2/12) = 0.12.
    ASSERT_NEAR(uValue(panel), 0.12, 1e-6);

    // No recalculation follows: the store itself recomputes the wall's response.
    Names(layers, "LAYERS", "MATERIAL", wallLayers, board, 0);
    EXPECT_NEAR(uValue(wall), 0.12, 1e-6) << "the layers now name the board";
    // The uncommitted change is rolled back, and the wall's layers name the concrete again.
    TESSAROINSTALLVALUES(0);
    EXPECT_NEAR(uValue(wall), 1.5, 1e-6) << "the change put back";

    Number(material, "MATERIAL", "CONDUCTIVITY", board, 0.04f);
    TESSAROINSTALLVALUES(1);
    // 0.04/(2/12) = 0.24.
    EXPECT_NEAR(uValue(panel), 0.24, 1e-6) << "its material conducts twice as well";
    EXPECT_NEAR(uValue(wall), 1.5, 1e-6) << "the wall has no board";
}
