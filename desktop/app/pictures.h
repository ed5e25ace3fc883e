#pragma once
// The program's small pictures, drawn at the size asked (no image files to ship): the
// product's mark, and the two pictures that open the maker's social-network page and
// video channel.
#include <QPixmap>

QPixmap marcaOstravelt(int lado);
QPixmap imagemRedeSocial(int lado);
QPixmap imagemCanalVideos(int lado);
