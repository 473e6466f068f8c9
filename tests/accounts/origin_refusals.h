#pragma once

namespace testsupport {

// What the statement window and the movements page say when asked to delete or copy a
// movement that a stock movement, purchase or sale produced.
struct OriginRefusal {
    const char* origin;
    const char* deleteText;
    const char* copyText;
};

inline constexpr OriginRefusal kOriginRefusals[] = {
    {"SH", "İşlem stok hareketlerinde yapılmıştır. Silme işlemi yapılamaz.",
     "İşlem stok hareketlerinde yapılmıştır. Kopyalama yapılamaz."},
    {"ALIS", "İşlem alışlardan yapılmıştır. Silme işlemi yapılamaz.",
     "İşlem alışlardan yapılmıştır. Kopyalama yapılamaz."},
    {"SATIS", "İşlem satışlardan yapılmıştır. Silme işlemi yapılamaz.",
     "İşlem satışlardan yapılmıştır. Kopyalama yapılamaz."},
};

}  // namespace testsupport
