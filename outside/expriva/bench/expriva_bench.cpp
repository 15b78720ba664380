// EXPRIVA's expression language: evaluating expressions already parsed, one
// after another, as a model of 1,000 and of 100,000 expressions does when
// everything is evaluated. The expressions mix the model's kinds: sums and
// products of parameters and keyword values, conditions and functions.
#include "expression.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace expriva::expr;

namespace {

class Values : public Source {
public:
    bool Parameter(std::string_view name, double& value, std::string&) override
    {
        value = name == "WIDTH" ? 4.5 : 2.0;
        return true;
    }
    bool Keyword(std::string_view component, std::int32_t keyword, double& value, std::string&) override
    {
        value = component.empty() ? keyword * 0.5 : keyword * 0.25;
        return true;
    }
};

std::string Text(int i)
{
    std::string n = std::to_string(i % 97 + 1);
    switch (i % 4) {
    case 0:
        return "param(\"WIDTH\") * " + n + " + key(7) / 4";
    case 1:
        return "if key(7, \"WALL " + n + "\") > 3 then min(param(\"HEIGHT\"), 10, " + n +
               ") else sqrt(16) + 1";
    case 2:
        return "(1.5 + " + n + ") * (key(3) - 4) ^ 2 / 5 - abs(-" + n + ")";
    default:
        return "max(key(2) * 0.8, " + n + " * param(\"DEPTH\")) and not (key(9) < 1 or " + n + " == 0)";
    }
}

void EvaluateParsed(benchmark::State& state)
{
    std::vector<Program> programs(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < programs.size(); ++i)
        Parse(Text(static_cast<int>(i)), programs[i]);
    Values values;
    for (auto _ : state) {
        for (const Program& program : programs) {
            double result = 0;
            benchmark::DoNotOptimize(Evaluate(program, values, result));
            benchmark::DoNotOptimize(result);
        }
    }
    state.counters["per_expression"] =
        benchmark::Counter(static_cast<double>(programs.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(EvaluateParsed)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
