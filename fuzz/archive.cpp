// Class-library archives: any bytes read as objects, strings and numbers
// either load or raise the archive's or the file's exception; nothing read
// from a broken archive leaks or crashes.
#include "classlib.h"

#include "harness/scratch.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// A class of objects that point at each other, as documents hold them.
class CFuzzNode : public CObject {
    DECLARE_SERIAL(CFuzzNode)
public:
    CString name;
    CObject* next = nullptr;
    CStringArray labels;
    void Serialize(CArchive& ar) override
    {
        // Loading only: the fuzzer never stores.
        WORD schemaless;
        ar >> name >> schemaless;
        ar >> next;
        labels.Serialize(ar);
    }
};
IMPLEMENT_SERIAL(CFuzzNode, CObject, 1)

// Objects read from the archive, deleted once each whatever they point at.
void ReadObjects(CArchive& ar, CObList& owned)
{
    for (int i = 0; i < 64; ++i) {
        CObject* object = ar.ReadObject(nullptr);
        if (!object)
            return;
        if (!owned.Find(object))
            owned.AddTail(object);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static harness::TemporaryDirectory scratch;
    std::string path = scratch.Write("AR.BIN", std::string(reinterpret_cast<const char*>(data), size));
    CObList owned;
    try {
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        CString text;
        ar >> text;
        ReadObjects(ar, owned);
    } catch (CException* e) {
        e->Delete();
    }
    // Objects that point at others own nothing; the list owns them all.
    while (!owned.IsEmpty())
        delete owned.RemoveHead();
    return 0;
}
