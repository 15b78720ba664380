#include "tables.h"

namespace panorix {

LibraryTables& Tables()
{
    static LibraryTables tables;
    return tables;
}

void DeleteTables()
{
    LibraryTables& tables = Tables();
    delete tables.root;
    tables.root = nullptr;
    if (tables.symbols) {
        tables.symbols->DeleteAll();
        delete tables.symbols;
        tables.symbols = nullptr;
    }
    if (tables.units) {
        tables.units->DeleteAll();
        delete tables.units;
        tables.units = nullptr;
    }
}

void RenewTables()
{
    DeleteTables();
    LibraryTables& tables = Tables();
    tables.root = new CPanorixData;
    tables.symbols = new CPXSymArray;
    tables.units = new CPXUnitLabelArray;
}

} // namespace panorix
