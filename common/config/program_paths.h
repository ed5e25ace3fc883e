#pragma once
// The program's folder and the fixed files and folders in it.
// OSTRAVELT_HOME, when set, names the folder; otherwise it is the executable's folder.
#include <QString>

QString PastaPrograma();
QString CaminhoArquivoConfiguracao();   // <folder>/Ostravelt.cfg
QString PastaDados();                   // <folder>/Dados
QString PastaDepara();                  // <folder>/Depara
QString PastaLogs();                    // <folder>/Logs
