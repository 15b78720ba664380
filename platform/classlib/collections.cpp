/*
 * Implements serializable containers: a growable array of CObject pointers, an array of CString,
 * and a doubly linked list of CObject pointers whose POSITION values stand for its nodes. Each
 * Serialize writes a 16-bit count followed by the items, and reads them back in the same order.
 * Loading an array resizes it to the count first, while loading the list appends to what it
 * already holds. The list keeps its head, tail and count in step through InsertBefore, InsertAfter
 * and RemoveAt. Removing from the list frees its nodes but not the objects they point to.
 */
#include "classlib/collections.h"

IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CObList, CObject, 0)

CObArray::~CObArray() = default;

void CObArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        // The count goes out as 16 bits, which is what the loading branch reads back.
        ar << static_cast<WORD>(GetSize());
        for (CObject* object : m_items)
            ar << object;
    } else {
        WORD count = 0;
        ar >> count;
        // Resizing to the stored count first gives the loop one slot per stored item, in stored
        // order.
        SetSize(count);
        for (CObject*& object : m_items)
            ar >> object;
    }
}

CStringArray::~CStringArray() = default;

void CStringArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(GetSize());
        for (const CString& text : m_items)
            ar << text;
    } else {
        WORD count = 0;
        ar >> count;
        SetSize(count);
        for (CString& text : m_items)
            ar >> text;
    }
}

// The members come in next, prev, data order, which the braced initialisers in InsertBefore and
// InsertAfter rely on.
struct CObList::Node {
    Node* next = nullptr;
    Node* prev = nullptr;
    CObject* data = nullptr;
};

CObList::CObList(int) {}

CObList::~CObList()
{
    RemoveAll();
}

CObject*& CObList::GetHead()
{
    return m_head->data;
}
CObject* CObList::GetHead() const
{
    return m_head->data;
}
CObject*& CObList::GetTail()
{
    return m_tail->data;
}
CObject* CObList::GetTail() const
{
    return m_tail->data;
}

CObject* CObList::RemoveHead()
{
    // The item is read before RemoveAt frees the node.
    CObject* object = m_head->data;
    RemoveAt(PositionOf(m_head));
    return object;
}

CObject* CObList::RemoveTail()
{
    CObject* object = m_tail->data;
    RemoveAt(PositionOf(m_tail));
    return object;
}

POSITION CObList::AddHead(CObject* object)
{
    // On an empty list, InsertAfter with no position makes the first node.
    return m_head ? InsertBefore(PositionOf(m_head), object) : InsertAfter(nullptr, object);
}

POSITION CObList::AddTail(CObject* object)
{
    // m_tail is null on an empty list, and InsertAfter handles that case by making the first node.
    return InsertAfter(PositionOf(m_tail), object);
}

void CObList::AddHead(CObList* list)
{
    // Walking the other list from its tail and adding each item at the head keeps that list's
    // order: A B added to X gives A B X.
    for (Node* node = list->m_tail; node; node = node->prev)
        AddHead(node->data);
}

void CObList::AddTail(CObList* list)
{
    for (Node* node = list->m_head; node; node = node->next)
        AddTail(node->data);
}

void CObList::RemoveAll()
{
    // Only the nodes are freed; the objects they point to are left alone.
    for (Node* node = m_head; node;) {
        Node* next = node->next;
        delete node;
        node = next;
    }
    m_head = m_tail = nullptr;
    m_count = 0;
}

POSITION CObList::GetHeadPosition() const
{
    return PositionOf(m_head);
}
POSITION CObList::GetTailPosition() const
{
    return PositionOf(m_tail);
}

CObject*& CObList::GetNext(POSITION& position)
{
    // Moves position on to the next node, which is null after the tail. It returns a reference, so
    // the caller may replace the item.
    Node* node = NodeOf(position);
    position = PositionOf(node->next);
    return node->data;
}

CObject* CObList::GetNext(POSITION& position) const
{
    return const_cast<CObList*>(this)->GetNext(position);
}

CObject*& CObList::GetPrev(POSITION& position)
{
    Node* node = NodeOf(position);
    position = PositionOf(node->prev);
    return node->data;
}

CObject* CObList::GetPrev(POSITION& position) const
{
    return const_cast<CObList*>(this)->GetPrev(position);
}

CObject*& CObList::GetAt(POSITION position)
{
    return NodeOf(position)->data;
}
CObject* CObList::GetAt(POSITION position) const
{
    return NodeOf(position)->data;
}
void CObList::SetAt(POSITION position, CObject* object)
{
    NodeOf(position)->data = object;
}

void CObList::RemoveAt(POSITION position)
{
    Node* node = NodeOf(position);
    (node->prev ? node->prev->next : m_head) = node->next;
    (node->next ? node->next->prev : m_tail) = node->prev;
    delete node;
    --m_count;
}

POSITION CObList::InsertBefore(POSITION position, CObject* object)
{
    Node* before = NodeOf(position);
    // A null position means the front of the list.
    if (!before)
        return AddHead(object);
    Node* node = new Node{before, before->prev, object};
    (before->prev ? before->prev->next : m_head) = node;
    before->prev = node;
    ++m_count;
    return PositionOf(node);
}

POSITION CObList::InsertAfter(POSITION position, CObject* object)
{
    Node* after = NodeOf(position);
    // A null position on a non-empty list puts the item at the front. On an empty list the new
    // node becomes both head and tail.
    if (!after && m_tail)
        return InsertBefore(PositionOf(m_head), object);
    Node* node = new Node{after ? after->next : nullptr, after, object};
    if (after) {
        (after->next ? after->next->prev : m_tail) = node;
        after->next = node;
    } else {
        m_head = m_tail = node;
    }
    ++m_count;
    return PositionOf(node);
}

POSITION CObList::Find(CObject* object, POSITION startAfter) const
{
    // The search starts just after startAfter, or at the head when it is null, and compares
    // pointers only.
    Node* node = startAfter ? NodeOf(startAfter)->next : m_head;
    for (; node; node = node->next) {
        if (node->data == object)
            return PositionOf(node);
    }
    return nullptr;
}

POSITION CObList::FindIndex(int index) const
{
    // An index out of range gives null. Otherwise the walk takes index steps from the head.
    if (index < 0 || index >= m_count)
        return nullptr;
    Node* node = m_head;
    while (index-- > 0)
        node = node->next;
    return PositionOf(node);
}

void CObList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(m_count);
        for (Node* node = m_head; node; node = node->next)
            ar << node->data;
    } else {
        WORD count = 0;
        ar >> count;
        // Loaded objects are appended, so a list that already holds items keeps them in front.
        while (count-- > 0) {
            CObject* object = nullptr;
            ar >> object;
            AddTail(object);
        }
    }
}
