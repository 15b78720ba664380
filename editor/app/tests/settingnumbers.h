// A project setting's number read and stored through its id, whatever the
// type of its storage.
#pragma once

#include "app/veloradoc.h"

#include <cstdint>

namespace velora::testing {

// Stores a number of the setting's own type: SetProjectData's answer.
inline int16_t SetNumber(CVeloraDoc& doc, int16_t id, double value)
{
    switch (CVeloraDoc::GetProjectDataType(id)) {
    case ProjectDataType::Long: {
        auto v = static_cast<int32_t>(value);
        return doc.SetProjectData(&v, id);
    }
    case ProjectDataType::Float: {
        auto v = static_cast<float>(value);
        return doc.SetProjectData(&v, id);
    }
    case ProjectDataType::Double:
        return doc.SetProjectData(&value, id);
    default: {
        auto v = static_cast<int16_t>(value);
        return doc.SetProjectData(&v, id);
    }
    }
}

inline double GetNumber(CVeloraDoc& doc, int16_t id)
{
    void* p = doc.GetProjectDataPtr(id);
    switch (CVeloraDoc::GetProjectDataType(id)) {
    case ProjectDataType::Long:
        return *static_cast<int32_t*>(p);
    case ProjectDataType::Float:
        return *static_cast<float*>(p);
    case ProjectDataType::Double:
        return *static_cast<double*>(p);
    default:
        return *static_cast<int16_t*>(p);
    }
}

} // namespace velora::testing
