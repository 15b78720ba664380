// Expressions under their handles, the dependency graph of the model's
// expression values, and their evaluation in dependency order.
#include "expriva/expriva.h"
#include "storage.h"
#include "win/atomicfile.h"
#include "win/filesystem.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <unistd.h>
#include <unordered_map>

namespace expriva {

using namespace qenvyn;

namespace {

std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return upper;
}

} // namespace

std::int32_t NodeReference(const ModelView& model, std::int32_t command, std::int32_t reference)
{
    std::int32_t governing = model.Governing(command);
    CommandRecord record = model.Command(governing);
    if (!record)
        return 0;
    return record.SymbolType() > 0 ? reference : -1000 - governing;
}

void TaggedComponents::Merge()
{
    if (m_merged == m_tags.size())
        return;
    std::sort(m_tags.begin(), m_tags.end(), [](const Tag& a, const Tag& b) { return a.node < b.node; });
    std::size_t kept = 0;
    for (const Tag& tag : m_tags) {
        if (kept > 0 && m_tags[kept - 1].node == tag.node)
            m_tags[kept - 1].own = m_tags[kept - 1].own || tag.own;
        else
            m_tags[kept++] = tag;
    }
    m_tags.resize(kept);
    m_merged = kept;
}

const TaggedComponents::Tag* TaggedComponents::Find(std::int32_t node) const
{
    auto end = m_tags.begin() + static_cast<std::ptrdiff_t>(m_merged);
    auto found = std::lower_bound(m_tags.begin(), end, node,
                                  [](const Tag& tag, std::int32_t n) { return tag.node < n; });
    return found != end && found->node == node ? &*found : nullptr;
}

std::int32_t Evaluator::AddExpression(Expression expression)
{
    std::int32_t handle = m_nextHandle++;
    if (m_nextHandle <= 0)
        m_nextHandle = 1;
    m_expressions[handle] = std::move(expression);
    return handle;
}

const Expression* Evaluator::FindExpression(std::int32_t handle) const
{
    auto found = m_expressions.find(handle);
    return found == m_expressions.end() ? nullptr : &found->second;
}

// Every stored text fits the caller's buffer with its NUL: longer texts are
// refused when stored.
static_assert(expr::MaxTextLength < ExpressionTextCapacity);

std::int32_t Evaluator::ExpressionText(std::int32_t handle, char* out) const
{
    const Expression* expression = FindExpression(handle);
    if (!expression || !out)
        return 0;
    std::memcpy(out, expression->text.data(), expression->text.size());
    out[expression->text.size()] = '\0';
    return static_cast<std::int32_t>(expression->text.size());
}

void Evaluator::ClearExpressions()
{
    StructureChanged();
    LinkagesChanged();
    m_expressions.clear();
    m_tagged.Clear();
    m_deferred.clear();
}

void Evaluator::RollBackTo(const ModelView& model, std::size_t mark)
{
    StructureChanged();
    while (m_log.size() > mark) {
        if (std::byte* at = ResolveFarPointer(model.Arena(), m_log.back().offset, 4))
            StoreWord(model.Arena().base, at, m_log.back().bits);
        m_log.pop_back();
    }
}

// One value given by an expression: a cell of a component.
struct Site {
    std::int32_t command = 0;
    std::int32_t keyword = 0;
    std::int32_t element = 0;
    std::int32_t reference = 0; // as the callers name the component
    std::int64_t cell = 0;      // block 0
    std::int64_t L = 0;
    std::int32_t handle = 0;
    std::uint64_t node = 0;
};

class Graph {
public:
    Graph(Evaluator& evaluator, const ModelView& model) : m_evaluator(evaluator), m_model(model) { Build(); }
    // The same model, seen through the view of the current call.
    void Rebind(const ModelView& model) { m_model = model; }
    // Adds the site of a component's own expression just stored, with what
    // it reads, or gives the site its cell already had the new expression;
    // false when that cannot be done in place (it names components and no
    // index of names was built).
    bool AddComponentSite(std::int32_t handle)
    {
        const Expression* expression = m_evaluator.FindExpression(handle);
        Site site;
        if (!expression || (Named(*expression) && !m_named) ||
            !Locate(expression->command, expression->reference, handle, site))
            return false;
        auto [seen, added] = m_seen.emplace(site.cell, sites.size());
        std::size_t i = seen->second;
        if (added) {
            owners[site.node].push_back(i);
            sites.push_back(site);
        } else {
            // What the expression it replaces read no longer leads here.
            if (const Expression* replaced = m_evaluator.FindExpression(sites[i].handle))
                for (std::uint64_t input : Inputs(sites[i], *replaced))
                    if (auto found = dependants.find(input); found != dependants.end())
                        std::erase(found->second, i);
            sites[i] = site;
        }
        for (std::uint64_t input : Inputs(sites[i], *expression))
            dependants[input].push_back(i);
        return true;
    }

    std::vector<Site> sites;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> owners;     // node -> its sites
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> dependants; // node -> sites reading it

    std::int32_t ParameterIndex(std::string_view name) const
    {
        auto found = m_parameters.find(UpperCase(name));
        return found == m_parameters.end() ? 0 : found->second;
    }
    ParameterRecord Parameter(std::int32_t i) const
    {
        std::byte* table = m_model.ParameterTable();
        auto handle = static_cast<std::int64_t>(table - m_model.Arena().base) + parameter::FirstRecord +
                      std::int64_t{i - 1} * parameter::Size;
        if (handle <= 0 || handle > UINT32_MAX)
            return {};
        std::byte* at = ResolveFarPointer(m_model.Arena(), static_cast<FarPointer>(handle), parameter::Size);
        return at ? ParameterRecord(at) : ParameterRecord{};
    }
    // The command and reference of a component named `name`; the site's own
    // component for an empty name.
    bool Component(const Site& site, std::string_view name, std::int32_t& c, std::int32_t& r) const
    {
        if (name.empty()) {
            c = site.command;
            r = site.reference;
            return true;
        }
        auto found = m_names.find(UpperCase(name));
        if (found == m_names.end())
            return false;
        c = found->second.first;
        r = found->second.second;
        return true;
    }
    // The value of keyword k of component (c, r), read from block 2.
    bool KeywordValue(std::int32_t c, std::int32_t r, std::int32_t k, double& value, std::string& why) const
    {
        CommandRecord command = m_model.Command(c);
        CommandRecord governing = m_model.Command(m_model.Governing(c));
        if (!command || !governing || !m_model.OwnsKeyword(command, k)) {
            why = "The component has no keyword " + std::to_string(k) + ".";
            return false;
        }
        KeywordRecord keyword = m_model.Keyword(k);
        std::int32_t type = keyword.DataType();
        if (IsListDataType(type) || IsTextDataType(type)) {
            why = "Keyword " + std::to_string(k) + " does not hold a number.";
            return false;
        }
        std::int64_t base =
            governing.SymbolType() > 0 ? m_model.Reference(r).StorageBase() : governing.FirstReference();
        std::int64_t cell = base + command.FirstValueOffset() + keyword.ValuePosition() - 1;
        std::byte* status = m_model.Cell(cell);
        std::byte* at = m_model.Cell(cell + 2 * std::int64_t{command.BlockLength()});
        if (!status || !at || LoadInt32(status) % StatusModulus == StatusNone ||
            m_model.IsReserved(LoadInt32(at))) {
            why = "Keyword " + std::to_string(k) + " has no value.";
            return false;
        }
        value = IsNumberDataType(type) ? double{LoadFloat(at)} : double(LoadInt32(at));
        return true;
    }
    // The nodes an expression reads.
    std::vector<std::uint64_t> Inputs(const Site& site, const Expression& expression) const
    {
        std::vector<std::uint64_t> inputs;
        const expr::Program& program = expression.program;
        for (const expr::Step& step : program.steps) {
            std::int32_t c = 0, r = 0;
            if (step.op == expr::Op::Parameter) {
                if (std::int32_t i = ParameterIndex(program.Name(step)))
                    inputs.push_back(NodeKey(ParameterNode, i));
            } else if (step.op == expr::Op::Keyword && Component(site, program.Name(step), c, r)) {
                inputs.push_back(NodeKey(NodeReference(m_model, c, r), step.KeywordIndex()));
            }
        }
        return inputs;
    }

private:
    // The sites are found from the expressions: each still stands where it
    // was stored while that cell holds its status and handle.
    static bool Named(const Expression& expression)
    {
        const std::vector<expr::Step>& steps = expression.program.steps;
        return std::any_of(steps.begin(), steps.end(), [](const expr::Step& step) {
            return step.op == expr::Op::Keyword && step.count > 0;
        });
    }

    void Build()
    {
        if (std::byte* table = m_model.ParameterTable()) {
            std::int32_t count = std::min(LoadInt32(table + parameter::TableCount),
                                          LoadInt32(table + parameter::TableCapacity));
            for (std::int32_t i = 1; i <= count; ++i)
                if (ParameterRecord record = Parameter(i))
                    m_parameters.emplace(UpperCase(TrimmedText(record.Name())), i);
        }
        std::unordered_map<std::int32_t, std::vector<std::int32_t>> defaults; // command -> handles
        for (const auto& [handle, expression] : m_evaluator.m_expressions) {
            if (expression.status == StatusCommandDefaultExpression ||
                expression.status == StatusUserDefaultExpression)
                defaults[m_model.Governing(expression.command)].push_back(handle);
            else
                Visit(expression.command, expression.reference, handle);
        }
        bool named = std::any_of(m_evaluator.m_expressions.begin(), m_evaluator.m_expressions.end(),
                                 [](const auto& entry) { return Named(entry.second); });
        m_named = named;
        for (std::int32_t c = 1; c <= m_model.CommandCount() && (named || !defaults.empty()); ++c) {
            if (m_model.Governing(c) != c)
                continue;
            auto shared = defaults.find(c);
            CommandRecord command = m_model.Command(c);
            if (command.SymbolType() <= 0) {
                if (shared != defaults.end())
                    for (std::int32_t handle : shared->second)
                        Visit(m_evaluator.m_expressions.at(handle).command, 0, handle);
                continue;
            }
            std::int32_t first = command.FirstReference();
            for (std::int32_t r = first; r < first + command.InstanceCount(); ++r) {
                if (!m_model.IsComponentOf(c, r))
                    continue;
                if (named)
                    if (SymbolRecord symbol = m_model.Symbol(m_model.Reference(r).Symbol()))
                        m_names.emplace(UpperCase(TrimmedText(symbol.Name())), std::make_pair(c, r));
                if (shared != defaults.end())
                    for (std::int32_t handle : shared->second)
                        Visit(m_evaluator.m_expressions.at(handle).command, r, handle);
            }
        }
        for (std::size_t i = 0; i < sites.size(); ++i)
            if (const Expression* expression = m_evaluator.FindExpression(sites[i].handle))
                for (std::uint64_t input : Inputs(sites[i], *expression))
                    dependants[input].push_back(i);
    }

    // The site where component r of command c holds the expression
    // `handle` at its element; false when its cell does not hold it.
    bool Locate(std::int32_t c, std::int32_t r, std::int32_t handle, Site& site) const
    {
        const Expression& expression = m_evaluator.m_expressions.at(handle);
        CommandRecord command = m_model.Command(c);
        CommandRecord governing = m_model.Command(m_model.Governing(c));
        if (!command || !governing || !m_model.OwnsKeyword(command, expression.keyword))
            return false;
        if (governing.SymbolType() > 0 && !m_model.IsComponentOf(c, r))
            return false;
        std::int64_t base =
            governing.SymbolType() > 0 ? m_model.Reference(r).StorageBase() : governing.FirstReference();
        KeywordRecord keyword = m_model.Keyword(expression.keyword);
        std::int64_t L = command.BlockLength();
        std::int64_t cell =
            base + command.FirstValueOffset() + keyword.ValuePosition() - 1 + expression.element;
        std::byte* status = m_model.Cell(cell);
        std::byte* held = m_model.Cell(cell + L);
        if (base <= 0 || !status || !held || LoadInt32(held) != handle ||
            LoadInt32(status) % StatusModulus != expression.status)
            return false;
        site = Site{c,
                    expression.keyword,
                    expression.element,
                    r,
                    cell,
                    L,
                    handle,
                    NodeKey(NodeReference(m_model, c, r), expression.keyword)};
        return true;
    }

    // Component r of command c holds the expression `handle` at its
    // element: a site, unless its cell has one.
    void Visit(std::int32_t c, std::int32_t r, std::int32_t handle)
    {
        Site site;
        if (!Locate(c, r, handle, site) || !m_seen.emplace(site.cell, sites.size()).second)
            return;
        owners[site.node].push_back(sites.size());
        sites.push_back(site);
    }

    Evaluator& m_evaluator;
    ModelView m_model;
    std::unordered_map<std::string, std::pair<std::int32_t, std::int32_t>> m_names;
    std::unordered_map<std::string, std::int32_t> m_parameters; // upper-case name -> index
    bool m_named = false;
    std::unordered_map<std::int64_t, std::size_t> m_seen; // cell -> its site
};

namespace {

// The number of different values (parameters and keyword values) a program
// reads.
std::size_t ValuesRead(const expr::Program& program)
{
    std::vector<std::tuple<expr::Op, std::string_view, std::int32_t>> read;
    for (const expr::Step& step : program.steps)
        if (step.op == expr::Op::Parameter || step.op == expr::Op::Keyword) {
            auto value = std::make_tuple(step.op, program.Name(step), step.KeywordIndex());
            if (std::find(read.begin(), read.end(), value) == read.end())
                read.push_back(value);
        }
    return read.size();
}

class SiteSource : public expr::Source {
public:
    SiteSource(const Graph& graph, const Site& site) : m_graph(graph), m_site(site) {}

    bool Parameter(std::string_view name, double& value, std::string& why) override
    {
        std::int32_t i = m_graph.ParameterIndex(name);
        ParameterRecord record = i ? m_graph.Parameter(i) : ParameterRecord{};
        if (!record) {
            why = "There is no parameter " + std::string(name) + ".";
            return false;
        }
        if (record.ValueType() != 1) {
            why = "The parameter " + std::string(name) + " is not a number.";
            return false;
        }
        value = record.Float(parameter::Value);
        return true;
    }
    bool Keyword(std::string_view component, std::int32_t keyword, double& value, std::string& why) override
    {
        std::int32_t c = 0, r = 0;
        if (!m_graph.Component(m_site, component, c, r)) {
            why = "There is no component " + std::string(component) + ".";
            return false;
        }
        return m_graph.KeywordValue(c, r, keyword, value, why);
    }

private:
    const Graph& m_graph;
    const Site& m_site;
};

// The sites to evaluate, each after what it reads: `roots` and, when
// followed, what depends on them. A cycle among them is not followed: the
// site that closes it is named instead.
struct SiteOrder {
    std::vector<std::size_t> sites;
    std::optional<std::size_t> cycle;
};

SiteOrder DependencyOrder(const Graph& graph, const std::vector<std::size_t>& roots, bool follow)
{
    // Depth-first over dependants, without recursion; the reverse of the
    // finishing order puts each site after what it reads.
    enum : std::uint8_t { Unseen, Open, Done };
    std::vector<std::uint8_t> state(graph.sites.size(), Unseen);
    SiteOrder order;
    std::vector<std::pair<std::size_t, std::size_t>> stack;
    static const std::vector<std::size_t> none;
    for (std::size_t root : roots) {
        if (state[root] != Unseen)
            continue;
        stack.push_back({root, 0});
        state[root] = Open;
        while (!stack.empty()) {
            auto& [i, next] = stack.back();
            auto found = follow ? graph.dependants.find(graph.sites[i].node) : graph.dependants.end();
            const std::vector<std::size_t>& after = found == graph.dependants.end() ? none : found->second;
            if (next < after.size()) {
                std::size_t j = after[next++];
                if (state[j] == Open) {
                    order.cycle = j;
                    return order;
                }
                if (state[j] == Unseen) {
                    state[j] = Open;
                    stack.push_back({j, 0});
                }
            } else {
                state[i] = Done;
                order.sites.push_back(i);
                stack.pop_back();
            }
        }
    }
    std::reverse(order.sites.begin(), order.sites.end());
    return order;
}

} // namespace

// Evaluates `roots` and what depends on them, in dependency order.
std::int32_t Evaluator::EvaluateFrom(const ModelView& model, Graph& graph,
                                     const std::vector<std::size_t>& roots, std::int32_t direct,
                                     Evaluation how)
{
    if (roots.empty())
        return 0;
    std::int32_t faults = 0;
    auto report = [&](const Site& site, std::int32_t first, std::int32_t last, const std::string& message) {
        ++faults;
        if (!how.report)
            return;
        if (site.handle == direct)
            AddError(first, last, 0, message);
        else
            AddError(site.keyword, site.element + 1, site.reference, "In its expression: " + message);
    };
    SiteOrder order = DependencyOrder(graph, roots, how.follow);
    if (order.cycle) {
        const Site& site = graph.sites[*order.cycle];
        const Expression* expression = FindExpression(site.handle);
        std::int32_t end = expression ? static_cast<std::int32_t>(expression->text.size()) - 1 : 0;
        report(site, 0, std::max(end, 0), "The expression depends on its own value.");
        return faults;
    }
    for (std::size_t i : order.sites) {
        const Site& site = graph.sites[i];
        if (std::optional<expr::Fault> fault = EvaluateSite(model, graph, site, how))
            report(site, fault->first, fault->last, fault->message);
    }
    return faults;
}

std::optional<expr::Fault> Evaluator::EvaluateSite(const ModelView& model, const Graph& graph,
                                                   const Site& site, Evaluation how)
{
    const Expression* expression = FindExpression(site.handle);
    // A site whose cell no longer holds its expression (changed behind
    // the evaluator's back) is passed over.
    std::byte* status = model.Cell(site.cell);
    std::byte* held = model.Cell(site.cell + site.L);
    if (!expression || !status || !held || LoadInt32(held) != site.handle ||
        LoadInt32(status) % StatusModulus != expression->status)
        return std::nullopt;
    auto last = static_cast<std::int32_t>(expression->text.size()) - 1;
    if (m_dependencyLimit > 0 && ValuesRead(expression->program) > std::size_t(m_dependencyLimit))
        return expr::Fault{
            0, last, "The expression reads more than " + std::to_string(m_dependencyLimit) + " values."};
    SiteSource source(graph, site);
    double value = 0;
    if (auto fault = expr::Evaluate(expression->program, source, value))
        return fault;
    auto single = static_cast<float>(value);
    if (!std::isfinite(single))
        return expr::Fault{0, last, "The result is too large for a value."};
    if (m_listing) {
        std::fprintf(m_listing.get(), "command %d reference %d keyword %d element %d = %.9g\n", site.command,
                     site.reference, site.keyword, site.element, double{single});
        if (m_flushListing)
            std::fflush(m_listing.get());
    }
    std::byte* cell = model.Cell(site.cell + 2 * site.L);
    auto bits = std::bit_cast<std::int32_t>(single);
    if (cell && LoadInt32(cell) != bits) {
        Write(model, cell, bits);
        std::int32_t kept = LoadInt32(model.Cell(site.cell)) % StatusModulus;
        if (how.record)
            AddModification(site.command, site.keyword, site.element, site.reference, kept, kept, 0);
    }
    // As a value entered: kept, with an error record that the caller
    // sees before it keeps or rolls back the edit.
    KeywordRecord keyword = model.Keyword(site.keyword);
    float minimum = keyword.Minimum();
    float maximum = keyword.Maximum();
    if (!how.report || (std::ceil(minimum) == 0.0f && std::ceil(maximum) == 0.0f))
        return std::nullopt;
    char message[128] = "";
    if (single < minimum)
        std::snprintf(message, sizeof message, "The value %g is below the minimum of %g.", double{single},
                      double{minimum});
    else if (single > maximum)
        std::snprintf(message, sizeof message, "The value %g is above the maximum of %g.", double{single},
                      double{maximum});
    if (message[0])
        AddError(site.keyword, site.element + 1, site.reference, message);
    return std::nullopt;
}

bool Evaluator::DumpDependencies()
{
    std::string text = "Expression dependencies\n";
    ModelView model(m_block);
    if (!m_expressions.empty() && model) {
        Graph& graph = CurrentGraph(model);
        char line[160];
        for (const Site& site : graph.sites) {
            const Expression* expression = FindExpression(site.handle);
            if (!expression)
                continue;
            std::snprintf(line, sizeof line, "command %d reference %d keyword %d element %d: {", site.command,
                          site.reference, site.keyword, site.element);
            text += line + expression->text + "}\n";
            for (std::uint64_t input : graph.Inputs(site, *expression)) {
                auto reference = static_cast<std::int32_t>(input >> 32);
                auto keyword = static_cast<std::int32_t>(input & 0xFFFFFFFFu);
                if (reference == ParameterNode)
                    std::snprintf(line, sizeof line, "   reads parameter %d \"%s\"\n", keyword,
                                  std::string(TrimmedText(graph.Parameter(keyword).Name())).c_str());
                else
                    std::snprintf(line, sizeof line, "   reads reference %d keyword %d\n", reference,
                                  keyword);
                text += line;
            }
        }
    }
    std::string host = dosfs::HostPath(ListingPath(DependencyExtension, DependencyFileName));
    // An old listing stays when the new one cannot be written.
    return !host.empty() && hostfs::AtomicFile::WriteWhole(host, text.data(), text.size()) == 0;
}

std::int32_t Evaluator::Reevaluate(const ModelView& model, const std::vector<std::uint64_t>& own,
                                   const std::vector<std::uint64_t>& changed, std::int32_t direct)
{
    if (m_expressions.empty() || !model)
        return 0;
    Graph& graph = CurrentGraph(model);
    std::vector<std::size_t> roots;
    for (std::uint64_t node : own)
        if (auto found = graph.owners.find(node); found != graph.owners.end())
            roots.insert(roots.end(), found->second.begin(), found->second.end());
    for (std::uint64_t node : changed)
        if (auto found = graph.dependants.find(node); found != graph.dependants.end())
            roots.insert(roots.end(), found->second.begin(), found->second.end());
    TakeDeferred(graph, roots);
    return EvaluateFrom(model, graph, roots, direct);
}

void Evaluator::TakeDeferred(const Graph& graph, std::vector<std::size_t>& roots)
{
    for (std::uint64_t node : m_deferred)
        for (const auto* sites : {&graph.owners, &graph.dependants})
            if (auto found = sites->find(node); found != sites->end())
                roots.insert(roots.end(), found->second.begin(), found->second.end());
    m_deferred.clear();
}

std::int32_t Evaluator::EvaluateAll(const ModelView& model, std::int32_t nodeReference, Evaluation how)
{
    if (m_expressions.empty() || !model) {
        if (nodeReference == 0)
            m_deferred.clear();
        return 0;
    }
    // The whole model is evaluated from a graph built afresh: it catches
    // whatever changed behind the evaluator's back.
    if (nodeReference == 0)
        StructureChanged();
    Graph& graph = CurrentGraph(model);
    std::vector<std::size_t> roots;
    for (std::size_t i = 0; i < graph.sites.size(); ++i)
        if (nodeReference == 0 || static_cast<std::int32_t>(graph.sites[i].node >> 32) == nodeReference)
            roots.push_back(i);
    if (nodeReference == 0 || how.follow)
        TakeDeferred(graph, roots);
    return EvaluateFrom(model, graph, roots, 0, how);
}

std::int32_t Evaluator::EvaluateTagged(const ModelView& model, std::int32_t extra)
{
    if (extra != 0)
        m_tagged.Add(extra, true);
    if (m_expressions.empty() || !model) {
        m_tagged.Clear();
        m_deferred.clear();
        return 0;
    }
    Graph& graph = CurrentGraph(model);
    // A tagged component's own expressions where asked (a new one's default
    // expressions among them), and what reads its values.
    std::vector<std::size_t> roots;
    m_tagged.Merged();
    for (std::size_t i = 0; i < graph.sites.size(); ++i)
        if (const auto* tag = m_tagged.Find(static_cast<std::int32_t>(graph.sites[i].node >> 32));
            tag && tag->own)
            roots.push_back(i);
    for (const auto& [node, readers] : graph.dependants)
        if (m_tagged.Find(static_cast<std::int32_t>(node >> 32)))
            roots.insert(roots.end(), readers.begin(), readers.end());
    m_tagged.Clear();
    TakeDeferred(graph, roots);
    return EvaluateFrom(model, graph, roots, 0);
}

std::int32_t Evaluator::RemoveBySymbol(const ModelView& model, std::int32_t symbol)
{
    if (m_expressions.empty() || !model)
        return 0;
    Graph& graph = CurrentGraph(model);
    std::int32_t removed = 0;
    for (const Site& site : graph.sites)
        // Default expressions are shared by every component that takes them.
        if (std::int32_t status = LoadInt32(model.Cell(site.cell)) % StatusModulus;
            site.reference > 0 && model.Reference(site.reference).Symbol() == symbol &&
            status != StatusCommandDefaultExpression && status != StatusUserDefaultExpression)
            removed += static_cast<std::int32_t>(m_expressions.erase(site.handle));
    StructureChanged();
    return removed;
}

void Evaluator::ComponentRemoved(std::int32_t removed, std::int32_t last)
{
    auto follow = [&](std::int32_t& reference) {
        if (reference > removed && reference <= last)
            --reference;
    };
    for (auto& [handle, expression] : m_expressions)
        if (expression.reference != removed)
            follow(expression.reference);
    TaggedComponents tagged;
    for (const auto& [node, own] : m_tagged.Merged())
        if (node != removed) {
            std::int32_t moved = node;
            follow(moved);
            tagged.Add(moved, own);
        }
    m_tagged = std::move(tagged);
    std::unordered_set<std::uint64_t> deferred;
    for (std::uint64_t key : m_deferred) {
        auto node = static_cast<std::int32_t>(key >> 32);
        if (node == removed)
            continue;
        follow(node);
        deferred.insert(NodeKey(node, static_cast<std::int32_t>(key & 0xFFFFFFFFu)));
    }
    m_deferred = std::move(deferred);
    StructureChanged();
    LinkagesChanged();
}

// Here, where the graph is complete.
Evaluator::Evaluator() = default;
Evaluator::~Evaluator() = default;

void Evaluator::StructureChanged()
{
    m_graph.reset();
}

void Evaluator::SiteStored(std::int32_t handle)
{
    if (m_graph && !m_graph->AddComponentSite(handle))
        m_graph.reset();
}

Evaluator::Shape Evaluator::ShapeOf(const ModelView& model)
{
    Shape shape;
    shape.base = model.Arena().base;
    shape.symbols = model.SymbolCount();
    if (std::byte* table = model.ParameterTable())
        shape.parameters = LoadInt32(table + parameter::TableCount);
    for (std::int32_t c = 1; c <= model.CommandCount(); ++c)
        if (CommandRecord command = model.Command(c); command.InstanceLimit() >= 0)
            shape.components += command.InstanceCount();
    return shape;
}

Graph& Evaluator::CurrentGraph(const ModelView& model)
{
    Shape shape = ShapeOf(model);
    if (m_graph && shape == m_shape) {
        m_graph->Rebind(model);
    } else {
        m_graph.reset();
        m_graph = std::make_unique<Graph>(*this, model);
        m_shape = shape;
    }
    return *m_graph;
}

} // namespace expriva
