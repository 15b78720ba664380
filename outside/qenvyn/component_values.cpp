#include "component_values.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace qenvyn {

namespace {

bool IsMarker(std::int32_t bits)
{
    float value = std::bit_cast<float>(bits);
    return std::find(std::begin(ReservedValues), std::end(ReservedValues), value) != std::end(ReservedValues);
}

} // namespace

ComponentValues::ComponentValues(const Model& model, int command, std::int32_t reference) : m_model(model)
{
    int g = GoverningCommandOf(model, command);
    if (g == 0)
        return;
    const CommandLayout& place = model.GetLayout().Command(g);
    if (reference < place.firstReference || reference >= place.firstReference + place.referenceCount)
        return;
    CommandRecord record = model.Command(g);
    std::int32_t base = model.Reference(reference).StorageBase();
    // The storage must be one of the command's own slots.
    const std::int64_t slot = place.SlotOf(base);
    if (slot < 0 || slot >= place.referenceCount)
        return;
    m_base = base;
    m_blockLength = place.blockLength;
    m_firstValueOffset = record.FirstValueOffset();
}

std::optional<std::int32_t> ComponentValues::Bits(int k, int element) const
{
    if (!Valid() || k <= 0)
        return std::nullopt;
    KeywordRecord keyword = m_model.Keyword(k);
    std::int32_t length = IsListDataType(keyword.DataType()) ? 1 : keyword.ValueLength();
    std::int32_t position = keyword.ValuePosition();
    if (position < 1 || element < 0 || element >= length ||
        m_firstValueOffset + position - 1 + element >= m_blockLength)
        return std::nullopt;
    std::int32_t statusCell = ComponentCell(m_base, m_firstValueOffset, position, 0, m_blockLength) + element;
    std::int32_t status = LoadInt32(m_model.Cell(statusCell)) % StatusModulus;
    if (status < StatusCommandDefault || status > StatusLinkedExpression)
        return std::nullopt;
    std::int32_t bits = LoadInt32(m_model.Cell(statusCell + 2 * m_blockLength));
    if (IsMarker(bits))
        return std::nullopt;
    return bits;
}

std::optional<float> ComponentValues::Number(int k, int element) const
{
    auto bits = Bits(k, element);
    if (!bits)
        return std::nullopt;
    float value = std::bit_cast<float>(*bits);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::int32_t ComponentValues::Symbol(int k) const
{
    auto bits = Bits(k, 0);
    const Layout& layout = m_model.GetLayout();
    return bits && *bits >= 1 && *bits <= layout.symbolCapacity ? *bits : 0;
}

std::int32_t ComponentValues::SymbolValue(int k, std::int32_t absent) const
{
    std::int32_t s = Symbol(k);
    return s > 0 ? m_model.Symbol(s).Value() : absent;
}

std::vector<std::optional<std::int32_t>> ComponentValues::List(int k) const
{
    std::vector<std::optional<std::int32_t>> elements;
    auto anchor = Bits(k, 0);
    const Layout& layout = m_model.GetLayout();
    if (!anchor || *anchor - 1 < layout.listFirstCell || *anchor >= layout.listEndCell)
        return elements;
    std::int32_t capacity = LoadInt32(m_model.Cell(*anchor));
    std::int32_t defined = std::min(LoadInt32(m_model.Cell(*anchor - 1)), capacity);
    if (defined <= 0 || std::int64_t{*anchor} + defined >= layout.listEndCell)
        return elements;
    for (std::int32_t i = 0; i < defined; ++i) {
        std::int32_t bits = LoadInt32(m_model.Cell(std::int64_t{*anchor} + 1 + i));
        elements.push_back(IsMarker(bits) ? std::nullopt : std::optional<std::int32_t>(bits));
    }
    return elements;
}

int KeywordIndex(const Model& model, int command, std::string_view name)
{
    const auto& vocabulary = model.GetVocabulary();
    const auto* c = vocabulary.CommandAt(command);
    return c ? vocabulary.FindKeyword(vocabulary.KeywordOwner(*c), 1, name) : 0;
}

void SymbolReferences::Build(const Model& model, std::initializer_list<int> commands)
{
    const std::size_t size = static_cast<std::size_t>(model.GetLayout().symbolCapacity) + 1;
    m_size = 0;
    m_references.reset(static_cast<std::int32_t*>(std::calloc(size, sizeof(std::int32_t))));
    if (!m_references)
        throw std::bad_alloc();
    m_size = size;
    for (int c : commands) {
        int g = GoverningCommandOf(model, c);
        if (g == 0)
            continue;
        const CommandLayout& place = model.GetLayout().Command(g);
        std::int32_t count = std::clamp(model.Command(g).InstanceCount(), 0, place.referenceCount);
        for (std::int32_t r = place.firstReference; r < place.firstReference + count; ++r) {
            std::int32_t s = model.Reference(r).Symbol();
            if (s >= 1 && static_cast<std::size_t>(s) < m_size)
                m_references[static_cast<std::size_t>(s)] = r;
        }
    }
}

std::int32_t SymbolReferences::Of(std::int32_t symbol) const
{
    return symbol >= 1 && static_cast<std::size_t>(symbol) < m_size
               ? m_references[static_cast<std::size_t>(symbol)]
               : 0;
}

} // namespace qenvyn
