#pragma once
// The names of a bulk-insert run's work files and the clearing of abandoned ones. Two
// programs can share one work folder (two installations with one program folder, two
// desktops whose knowledge bases both have a project of that id), so a file's name holds,
// besides the table, the run that writes it: "<table>.<host>-<pid>-<n>", then the
// extension, n counting the runs of the process. Each run writes and loads exactly its
// own files.
//
// A run that ends abnormally (the program killed) leaves its files behind. The next run
// of the project clears them at its start, by this rule: a work file of the folder is
// abandoned when it was written on this machine and the run that wrote it is over, that
// is, its process is gone, or it is this process and no live run of it carries its mark.
// Files written on another machine and files of live runs are never touched.
#include <QString>

// The mark of a run's work files, live while the object lives (while the run runs).
class MarcaArquivosBulk {
public:
    MarcaArquivosBulk();
    ~MarcaArquivosBulk();
    MarcaArquivosBulk(const MarcaArquivosBulk&) = delete;
    MarcaArquivosBulk& operator=(const MarcaArquivosBulk&) = delete;
    // "<host>-<pid>-<n>"
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// The base name of a table's work files in a run: the trimmed table name, ".", the mark.
QString BaseArquivosBulk(const QString& tabela, const MarcaArquivosBulk& marca);

// Removes the abandoned work files of the folder (see above) and returns how many.
// Never raises.
int RemoverArquivosBulkAbandonados(const QString& pasta);
