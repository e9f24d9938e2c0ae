// The rows of the folder chooser show every glyph in full: descenders and
// underscores keep their tails in the file list's 12-pixel rows, the folder
// list's rows and the drive selector's low box.
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/qt_test_support.h"
#include "ui/art/base_font.h"
#include "ui/art/folder_glyphs.h"
#include "ui/folder_chooser/directory_list_box.h"
#include "ui/folder_chooser/drive_combo_box.h"
#include "ui/folder_chooser/file_list_box.h"
#include "ui/folder_chooser/list_row_delegate.h"

namespace rollcoater {
namespace {

// Names whose glyphs reach from the tallest capitals to the longest tails.
const QStringList Names = {"a_b.txt", "gjpqy.txt", "Wj_(Q).dat"};

// The first and last device rows of an area (logical pixels) that hold ink:
// pixels darker than mid-grey, as the black text is.
std::pair<int, int> InkRows(const QImage& image, const QRect& area) {
  const qreal scale = image.devicePixelRatio();
  const int left = int(std::ceil(area.left() * scale));
  const int right = int((area.right() + 1) * scale) - 1;
  const int top = int(std::ceil(area.top() * scale));
  const int bottom = int((area.bottom() + 1) * scale) - 1;
  int first = -1, last = -1;
  for (int y = top; y <= bottom && y < image.height(); ++y)
    for (int x = left; x <= right && x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

// How many device rows the text's ink spans when drawn with room all round.
int ReferenceInkHeight(const QFont& font, const QString& text, qreal scale) {
  const QFontMetrics metrics(font);
  const QSize size(metrics.horizontalAdvance(text) + 20, metrics.height() + 20);
  QImage image(size * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(10, 10 + metrics.ascent()), text);
  painter.end();
  const auto [first, last] = InkRows(image, QRect(QPoint(0, 0), size));
  return last - first + 1;
}

// Above a ratio of 1 the text is drawn unhinted, and the same line may take
// one device row more or less on the screen than in the reference; a lost
// tail or top takes several.
int Tolerance(qreal scale) { return scale == 1 ? 0 : 1; }

TEST(ListRows, BaselineByAscentAndDescent) {
  QFont font = QApplication::font();
  font.setPixelSize(12);
  const QFontMetrics metrics(font);
  const int line = metrics.ascent() + metrics.descent();
  // A row with room: the line centred, both ends inside.
  const int roomy = RowBaseline(100, line + 4, metrics);
  EXPECT_EQ(roomy - metrics.ascent(), 102);
  EXPECT_EQ(roomy + metrics.descent(), 100 + line + 2);
  // A row lower than the line: the descent keeps inside.
  EXPECT_EQ(RowBaseline(100, line - 2, metrics) + metrics.descent(), 100 + line - 2);
}

class ListRowsDrawn : public testing::Test {
protected:
  void SetUp() override {
    test::MakeTree(Folder.Path(), Names);
    for (const QString& name : Names) test::MakeTree(Folder.FilePath("sub"), {name + "/"});
    Files = new TFileListBox(&Window);
    Files->setGeometry(0, 0, 144, 177);
    Folders = new TDirectoryListBox(&Window);
    Folders->setGeometry(150, 0, 144, 139);
    Window.setFont(BaseFont(12));  // as in the main window
    Window.resize(300, 200);
    Window.show();
  }

  qreal Scale() const { return Window.devicePixelRatioF(); }

  test::TTemporaryCurrentFolder Folder;
  QWidget Window;
  TFileListBox* Files = nullptr;
  TDirectoryListBox* Folders = nullptr;
};

TEST_F(ListRowsDrawn, FileListRows) {
  Files->Read(Folder.Path());
  ASSERT_EQ(Files->Names(), QStringList({"a_b.txt", "gjpqy.txt", "Wj_(Q).dat"}));
  Files->doItemsLayout();
  const QImage drawn = Files->viewport()->grab().toImage();
  for (int row = 0; row < Files->count(); ++row) {
    SCOPED_TRACE(Files->item(row)->text().toStdString());
    const QRect rect = Files->visualItemRect(Files->item(row));
    ASSERT_EQ(rect.height(), TFileListBox::RowHeight);
    const auto [first, last] = InkRows(drawn, rect);
    ASSERT_GE(first, 0);
    EXPECT_NEAR(last - first + 1, ReferenceInkHeight(Files->font(), Files->item(row)->text(), Scale()),
                Tolerance(Scale()));
  }
}

TEST_F(ListRowsDrawn, FolderListRows) {
  Folders->ShowFolder(Folder.FilePath("sub"));
  Folders->doItemsLayout();
  const QImage drawn = Folders->viewport()->grab().toImage();
  const int pathRows = Folders->count() - int(Names.size());
  for (int row = pathRows; row < Folders->count(); ++row) {
    SCOPED_TRACE(Folders->item(row)->text().toStdString());
    const QRect rect = Folders->visualItemRect(Folders->item(row));
    // The text only, right of the folder glyph.
    const int textLeft = TDirectoryListBox::IndentPerDepth * Folders->DepthAt(row) + ChooserGlyphSize + 6;
    const auto [first, last] = InkRows(drawn, rect.adjusted(textLeft, 0, 0, 0));
    ASSERT_GE(first, 0);
    EXPECT_NEAR(last - first + 1, ReferenceInkHeight(Folders->font(), Folders->item(row)->text(), Scale()),
                Tolerance(Scale()));
  }
}

TEST_F(ListRowsDrawn, DriveSelectorName) {
  auto* drives = new TDriveComboBox(&Window);
  drives->setGeometry(0, 180, 144, 18);
  drives->show();
  for (const QString& name : Names) {
    SCOPED_TRACE(name.toStdString());
    drives->SetDrives({{"/", TDriveKind::Fixed}, {"/" + name, TDriveKind::Removable}});
    drives->SelectDrive("/" + name);
    const QImage drawn = drives->grab().toImage();
    // The name only: right of the glyph, left of the arrow.
    const QRect text(ChooserGlyphSize + 8, 0, drives->width() - ChooserGlyphSize - 8 - 24,
                     drives->height());
    const auto [first, last] = InkRows(drawn, text);
    ASSERT_GE(first, 0);
    EXPECT_NEAR(last - first + 1, ReferenceInkHeight(drives->font(), "/" + name, Scale()),
                Tolerance(Scale()));
  }
}

}  // namespace
}  // namespace rollcoater
