/*
 * Words the failures and waiting notes of printing and saving. Each function builds its Vietnamese
 * and English text in full, with any reason or path already filled in, and hands both to choose,
 * which returns the one for the interface number.
 */
#include "PrintMessages.h"

#include <QDir>

namespace PrintMessages {

namespace {

// A number other than 0 or 1, such as 2, gives a null QString, so a caller that shows the result
// shows nothing.
QString choose(int interfaceLang, const QString &vietnamese, const QString &english)
{
    if (interfaceLang == 0)
        return vietnamese;
    if (interfaceLang == 1)
        return english;
    return {};
}

} // namespace

QString PrinterFailed(int interfaceLang)
{
    return choose(interfaceLang, QStringLiteral("Máy in báo lỗi, văn bản chưa được in."),
                  QStringLiteral("The printer reported an error; the text was not printed."));
}

QString LayoutFailed(const QString &reason, int interfaceLang)
{
    return choose(interfaceLang, QStringLiteral("Không dàn được trang in: %1").arg(reason),
                  QStringLiteral("The pages could not be laid out for printing: %1").arg(reason));
}

QString FolderNotWritable(const QString &folder, int interfaceLang)
{
    // Turns the slashes Qt uses into the platform's own: on Windows C:/Texts reads C:\Texts,
    // elsewhere the path stays as it is.
    const QString shown = QDir::toNativeSeparators(folder);
    return choose(interfaceLang,
                  QStringLiteral("Không ghi được vào thư mục \"%1\" (thư mục chỉ đọc hoặc không tồn tại). "
                                 "Tập tin chưa được lưu, hãy chọn thư mục khác.")
                      .arg(shown),
                  QStringLiteral("The folder \"%1\" cannot be written to (it is read-only or missing). "
                                 "The file was not saved; please choose another folder.")
                      .arg(shown));
}

QString SaveFailed(const QString &path, const QString &reason, int interfaceLang)
{
    const QString shown = QDir::toNativeSeparators(path);
    // Both values go in with one arg call, so a path that itself holds %2 stays intact; with two
    // chained calls the second would put the reason into the path.
    return choose(interfaceLang, QStringLiteral("Không lưu được tập tin \"%1\": %2").arg(shown, reason),
                  QStringLiteral("The file \"%1\" could not be saved: %2").arg(shown, reason));
}

QString Preparing(int interfaceLang)
{
    return choose(interfaceLang, QStringLiteral("Đang dàn trang..."), QStringLiteral("Laying out the pages..."));
}

QString StillLayingOut(int interfaceLang)
{
    // Starts in lower case, as do the reasons below, since it continues the sentence after the
    // colon of LayoutFailed.
    return choose(interfaceLang, QStringLiteral("các trang trước vẫn đang được dàn, xin thử lại sau giây lát."),
                  QStringLiteral("the previous pages are still being laid out; please try again in a moment."));
}

QString NotLoaded(int interfaceLang)
{
    return choose(interfaceLang, QStringLiteral("văn bản chưa tải xong."),
                  QStringLiteral("the text has not finished loading."));
}

QString EngineMadeNoPdf(int interfaceLang)
{
    return choose(interfaceLang, QStringLiteral("trình hiển thị không tạo được tập tin PDF."),
                  QStringLiteral("the display engine made no PDF."));
}

QString TimedOut(int interfaceLang)
{
    return choose(interfaceLang, QStringLiteral("quá thời gian chờ."), QStringLiteral("it took too long."));
}

} // namespace PrintMessages
