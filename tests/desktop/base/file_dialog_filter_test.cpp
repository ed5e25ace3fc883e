// File-dialog filters written in the program's "description|patterns" form become Qt's,
// matching upper and lower case and files without an extension for "*.*".
#include "desktop/base/file_dialog_filter.h"

#include <gtest/gtest.h>

TEST(FileDialogFilter, TurnsPipeSeparatedFiltersIntoQtFilters)
{
    struct Caso {
        const char* vcl;
        const char* qt;
    };
    const Caso casos[] = {
        {"Banco Firebird (*.FDB)|*.FDB", "Banco Firebird (*.FDB *.fdb)"},
        {"Arquivo Excel (*.XLS)|*.XLS|Todos Arquivos (*.*)|*.*", "Arquivo Excel (*.XLS *.xls);;Todos Arquivos (*)"},
        {"Banco Firebird (*.GDB)|*.GDB *.FD", "Banco Firebird (*.GDB *.gdb *.FD *.fd)"},
        {"Todos SQLite DataBases(*.db *.sdb)|*.DB *.SDB |Todos Arquivos (*.*)|*.*",
         "Todos SQLite DataBases(*.DB *.db *.SDB *.sdb);;Todos Arquivos (*)"},
        {"Sem parenteses|*.mdw", "Sem parenteses (*.mdw *.MDW)"},
        {"", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.vcl);
        EXPECT_EQ(qtFileFilter(QString::fromUtf8(c.vcl)), QString::fromUtf8(c.qt));
    }
}
