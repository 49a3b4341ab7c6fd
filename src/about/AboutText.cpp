/*
 * Supplies the about page as a complete HTML document in Vietnamese: what the program is, where
 * its texts, translations, dictionaries, icons and fonts come from, and under which licences they
 * are used. Everything is held in one literal with its styles inline, so showing the page needs no
 * other file. Nothing is filled in at run time, so a changed source, licence or package version
 * has to be edited in the text itself.
 */
#include "AboutText.h"

// Builds a new string on each call and keeps no state, so the result is the same every time. The
// passages in quotation marks are credit lines given in their own wording, one of them expressly
// as its licence asks, so they should stay word for word when the text around them is edited.
QString AboutHtml()
{
    // The raw literal lets the markup hold quotes and line breaks without escapes; it ends only at
    // a closing parenthesis followed by html and a quote, a sequence the page must therefore not
    // contain. The text is decoded as UTF-8, so this source has to stay in that encoding or the
    // Vietnamese and Pali letters would come out wrong. The literal begins with a line break,
    // which trimming removes so that the doctype comes first.
    return QString::fromUtf8(R"html(
<!DOCTYPE html>
<html lang="vi">
<head>
<meta charset="utf-8">
<title>Kelmora</title>
<style>
body { margin: 0 6px 0 0; font-family: "Segoe UI", sans-serif; font-size: 13px; line-height: 115%; color: #1e1e1e; background: #ffffff; }
p { margin: 0 0 8px 0; line-height: 150%; font-family: "Segoe UI", sans-serif; }
ul { margin: 0 0 8px 0; padding-left: 18px; line-height: 150%; font-family: "Segoe UI", sans-serif; }
li { margin-bottom: 4px; }
a:link { color: #0000ee; }
a:visited { color: #800080; }
.product { color: maroon; font-weight: bold; }
::-webkit-scrollbar { width: 8px; }
::-webkit-scrollbar-thumb { background: #c4c4c4; border-radius: 4px; }
::-webkit-scrollbar-track { background: transparent; }
</style>
</head>
<body>
<p><span class="product">Kelmora</span> là chương trình đọc và đối chiếu Tạng Luật (Vinaya Piṭaka) của Tam Tạng Pāli, bằng tiếng Pāli, tiếng Việt, song ngữ Pāli–Việt và tiếng Anh.</p>
<p>Bản dịch tiếng Việt toàn bộ Tạng Luật từ tiếng Pāli là của Tỳ khưu Indacanda (Tam Tạng Pāli–Việt); toàn văn, bản dịch và chú thích có tại trang nhà của dịch giả: <a href="http://tamtangpaliviet.net/">tamtangpaliviet.net</a>. Bản dịch được dùng với sự cho phép của dịch giả, theo bản đã đăng trên SuttaCentral: “Translated by Bhikkhu Indacanda. Used by kind permission of the translator. Prepared for SuttaCentral by Ayya Vimala.”</p>
<p>Văn bản Pāli: Chaṭṭha Saṅgāyana Tipiṭaka, Tạng Luật, theo bản phân phối kèm Digital Pali Reader (kho mã nguồn <a href="https://github.com/cltk/pali_text_ptr_tipitaka">cltk/pali_text_ptr_tipitaka</a>), giấy phép GNU GPL phiên bản 2; văn bản Pāli trong chương trình là bản đã chuyển đổi và được phát hành theo cùng giấy phép.</p>
<p>Bản dịch tiếng Anh phần Vibhaṅga của chư Tỳ khưu: “Translated by Bhikkhu Brahmali (SuttaCentral).” SuttaCentral hiện phát hành bản dịch này theo CC0; các tệp nguồn (2016–2018) còn ghi giấy phép Creative Commons Attribution-NonCommercial 3.0 (CC BY-NC 3.0).</p>
<p>Các từ điển:</p>
<ul>
<li>Từ điển Anh–Việt: Free Vietnamese Dictionary Project (Hồ Ngọc Đức và cộng sự), © 1997–2003, giấy phép GNU GPL phiên bản 2 trở lên; gồm khoảng 5.000 thuật ngữ kỹ thuật của VACETS Dictionary Project.</li>
<li>Từ điển Việt–Anh: Free Vietnamese Dictionary Project (Hồ Ngọc Đức và cộng sự), © 1997–2003, và Open Vietnamese Dictionary Project, © 2007; giấy phép GNU GPL phiên bản 2 trở lên.</li>
<li>Từ điển Pháp–Việt: Hồ Ngọc Đức, Free Vietnamese Dictionary Project; bản StarDict của Larry Nguyen (2005); giấy phép GNU GPL.</li>
<li>Từ điển Việt–Pháp: Free Vietnamese Dictionary Project (Hồ Ngọc Đức và cộng sự), © 1997–2003, và Open Vietnamese Dictionary Project; giấy phép GNU GPL phiên bản 2 trở lên.</li>
<li>Từ điển Pāli–Việt: HT. Bửu Chơn, <i>Tự điển Pāli-Việt giản lược</i> (1976); Ngài Tịnh Sự, <i>Thuật ngữ Vi Diệu Pháp</i>; Tỳ khưu Giác Nguyên, <i>Thuật ngữ Luật tạng Pāli</i> (2006). Nguồn budsas.net, bản StarDict của KhoaBT (2010), qua Pāḷi Tipiṭaka Projector; phát hành để phổ biến miễn phí.</li>
<li>Từ điển Việt–Pāli: lập từ các từ điển Pāli–Việt nói trên (các nghĩa tiếng Việt được xếp thành mục từ); cùng điều kiện phổ biến miễn phí.</li>
<li>Từ điển Pāḷi–Anh và Anh–Pāḷi: phần giải nghĩa Pāḷi–Anh của Digital Pāḷi Dictionary (DPD) do Ngài Bodhirasa và nhóm DPD biên soạn, giấy phép CC BY-NC 4.0, theo bản rút gọn của dự án SC-Voice MS-DPD; lời ghi công theo giấy phép: “Pāḷi–English definitions: Digital Pāḷi Dictionary (DPD) by Ven. Bodhirasa and the DPD team, digitalpalidictionary.github.io, licensed CC BY-NC 4.0; condensed by the SC-Voice MS-DPD project (npm @sc-voice/ms-dpd 2.54.0, @sc-voice/ms-dpd-en 2.53.0).”</li>
</ul>
<p>Biểu tượng: bộ biểu tượng Breeze của KDE, giấy phép GNU LGPL phiên bản 3 trở lên; biểu tượng của chương trình và biểu tượng từ điển được vẽ riêng cho Kelmora. Phông chữ: Noto Sans và Noto Serif, giấy phép SIL Open Font License 1.1.</p>
<p>Chương trình được phát hành miễn phí, để phổ biến không vì mục đích thương mại.</p>
<p>Mọi ý kiến đóng góp xin gửi về <a href="mailto:kelmora@brekkan.org">kelmora@brekkan.org</a>.</p>
<p></p>
</body>
</html>)html").trimmed();
}
