// The values in effect of one component, read in place from its storage as
// the processor's own calculations need them: a value that was never given,
// or that holds one of the reserved markers, reads as absent.
#pragma once

#include "model.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace qenvyn {

class ComponentValues {
public:
    ComponentValues(const Model& model, int command, std::int32_t reference);

    bool Valid() const { return m_base > 0; }
    // The first cell of the component's storage (its geometry slots).
    std::int32_t Base() const { return m_base; }

    // Keyword `k` (global index, 0 for none) element `element`.
    std::optional<float> Number(int k, int element = 0) const;
    // The symbol index a symbol keyword holds, 0 when none.
    std::int32_t Symbol(int k) const;
    // The predefined value of the symbol a keyword holds, `absent` when none.
    std::int32_t SymbolValue(int k, std::int32_t absent) const;
    // The defined elements of a list, each as its 32 bits; an element that
    // holds a reserved marker reads as absent.
    std::vector<std::optional<std::int32_t>> List(int k) const;

private:
    std::optional<std::int32_t> Bits(int k, int element) const;

    const Model& m_model;
    std::int32_t m_base = 0;
    std::int32_t m_blockLength = 0;
    std::int32_t m_firstValueOffset = 0;
};

// The keyword index of `name` in the first keyword set of `command` (an
// alias's, the command's it stands for); 0 when there is none.
int KeywordIndex(const Model& model, int command, std::string_view name);

// Live components of the commands that have their own: the reference of
// every user symbol, by symbol index.
class SymbolReferences {
public:
    void Build(const Model& model, std::initializer_list<int> commands);
    std::int32_t Of(std::int32_t symbol) const;

private:
    // Zeroed by calloc: fresh pages from the system are not written, and only
    // the pages of the symbols set or asked for are touched.
    struct Free {
        void operator()(std::int32_t* references) const { std::free(references); }
    };
    std::unique_ptr<std::int32_t[], Free> m_references;
    std::size_t m_size = 0;
};

} // namespace qenvyn
