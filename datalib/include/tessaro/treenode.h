// A node of TESSARO's component tree, read in place by its callers (who may
// copy sizeof(CVYNTreeNode) bytes of it as data of their own).
#pragma once

#include "classlib.h"

#define TESSARO_CLASS __attribute__((visibility("default")))

class TESSARO_CLASS CVYNTreeNode : public CObject {
    DECLARE_DYNAMIC(CVYNTreeNode)
public:
    CVYNTreeNode(LONG parentReference, LONG command, LONG reference)
        : m_ParentReference(parentReference), m_Command(command), m_Reference(reference)
    {
    }

    LONG m_ParentReference = 0;
    LONG m_Command = 0;
    LONG m_Reference = 0;
    SHORT m_Depth = 0;              // number of ancestors
    SHORT m_DepthFirstPosition = 0; // not computed for nodes inserted later
    // The list positions of the child nodes (GETVYNTREENODEBYPOSITION).
    classlib::ArrayStorage<POSITION> m_ChildPositions;
};
