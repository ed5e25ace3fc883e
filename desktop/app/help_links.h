#pragma once
// The web addresses the desktop program opens: the help menu's pages, the two pictures of
// the main window's bottom panel, the contact window's links and the update server. One
// place, so that a changed address is changed once. Opened with UiHooks::abrirExterno.
inline constexpr const char* kUrlSite = "https://www.ostravelt.com.br";
inline constexpr const char* kUrlClientes = "https://www.ostravelt.com.br/clientes";
inline constexpr const char* kUrlNovidades = "https://www.ostravelt.com.br/novidades";
inline constexpr const char* kUrlForum = "https://forum.ostravelt.com.br";
inline constexpr const char* kUrlVideosTutoriais = "https://www.youtube.com/@ostravelt";
inline constexpr const char* kUrlManuais = "https://www.ostravelt.com.br/manuais";
inline constexpr const char* kUrlDownloadFirebird = "https://firebirdsql.org/en/firebird-3-0/";
inline constexpr const char* kUrlRedeSocial = "https://www.facebook.com/ostravelt";
inline constexpr const char* kUrlCanalVideos = "https://www.youtube.com/@ostravelt";
inline constexpr const char* kEmailConsultoria = "consultoria@ostravelt.com.br";

// The update server (scheme and host) unless Ostravelt.cfg names another one in section
// "AtualizacaoOstravelt", key "Servidor"; the version file and the download page lie
// under it.
inline constexpr const char* kServidorAtualizacao = "https://www.ostravelt.com.br";
inline constexpr const char* kCaminhoVersaoSite = "/DownloadOstravelt/VersionInfo.txt";
inline constexpr const char* kCaminhoPaginaDownload = "/DownloadOstravelt/";
