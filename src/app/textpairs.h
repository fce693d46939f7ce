/*
 * Supplies the interface's wording as compile-time constants, each holding the English text first
 * and the Chinese second. Code picks one side with text(lang) and, where the text has markers such
 * as %1, fills them afterwards with QString::arg(). Both sides of a pair therefore need the same
 * markers, though their order may differ. Entries with equal words are independent of each other,
 * so a change of wording must be made in each one that should follow.
 */
#pragma once

// Every English/Chinese pair of the interface that is not a numbered text,
// kept here in one place, one section per window or block. A window takes a
// pair's text in the current language with `Tr::Name.text(lang)`.

#include "app/texts.h"

namespace zr::Tr {

// ---- Shared words ---------------------------------------------------------
inline constexpr TextPair Product{"ZR740 UV", "ZR740 UV"};
inline constexpr TextPair NoTone{"None", "无"};
// Same words as NoTone, but a separate entry: changing one leaves the other as it is.
inline constexpr TextPair None{"None", "无"};
inline constexpr TextPair Off{"Off", "关"};
inline constexpr TextPair On{"On", "开"};
inline constexpr TextPair Yes{"Yes", "是"};
inline constexpr TextPair No{"No", "否"};

// ---- Channel record and grids ----------------------------------------------
inline constexpr TextPair Low{"Low", "低"};
inline constexpr TextPair High{"High", "高"};
inline constexpr TextPair Wide{"Wide", "宽带"};
inline constexpr TextPair Narrow{"Narrow", "窄带"};
inline constexpr TextPair Carrier{"Carrier", "载波"};
inline constexpr TextPair QtDqt{"QT/DQT", "QT/DQT"};
inline constexpr TextPair Plus{"Plus", "加"};
inline constexpr TextPair Minus{"Minus", "减"};
// The Chinese spells the abbreviation out as the start of transmission; EOT below is its end.
inline constexpr TextPair Bot{"BOT", "发射开始"};
inline constexpr TextPair Eot{"EOT", "发射结束"};
inline constexpr TextPair Both{"BOTH", "两者"};
inline constexpr TextPair Dtmf{"DTMF", "DTMF"};
inline constexpr TextPair FiveTone{"5-Tone", "五音"};
inline constexpr TextPair Msk{"MSK", "MSK"};
inline constexpr TextPair Compand{"Compand", "压扩"};
inline constexpr TextPair Scramble{"Scramble", "扰频"};
inline constexpr TextPair PttIdHeader{"PTT ID", "PTT ID"};
inline constexpr TextPair VoxHeader{"Vox", "声控"};
inline constexpr TextPair CompanderHeader{"Compander", "压扩器"};
inline constexpr TextPair ScramblerHeader{"Scrambler", "扰频器"};
// TreeChannel and PrintTitle repeat these words for the navigation tree and the printout; change
// the three together to keep them alike.
inline constexpr TextPair ChannelWindow{"Channel Information", "信道信息"};
inline constexpr TextPair VfoWord{"VFO", "全频信道"};
inline constexpr TextPair OffsetFreq{"Offset Freq", "频差"};
inline constexpr TextPair Duplex{"Duplex", "异频"};

// ---- Data file --------------------------------------------------------------
inline constexpr TextPair InvalidFileType{"Invalid File Type!", "文件类型错误！"};
// The small "s" in "size" differs from the capital in "Invalid File Type!"; OpenResult in
// datafile.h quotes both texts in this spelling.
inline constexpr TextPair InvalidFileSize{"Invalid File size!", "文件大小错误！"};
// The title stays English in both languages, as does WarningTitle.
inline constexpr TextPair ErrorTitle{"Error", "Error"};

// ---- Main window ------------------------------------------------------------
inline constexpr TextPair ClearAllData{"Clear All Data!", "清空所有数据!"};

// ---- Navigation tree --------------------------------------------------------
inline constexpr TextPair TreeModel{"Model Information", "机型设置"};
inline constexpr TextPair TreeChannel{"Channel Information", "信道信息"};
inline constexpr TextPair TreeVfo{"VFO", "全频信道"};
// The bar and the blank after it are part of the text, so code that appends this adds no separator
// of its own.
inline constexpr TextPair TreeCallSuffix{"| Call", "| Call"};
inline constexpr TextPair TreeOptFeatures{"Optional Features", "可选功能"};
inline constexpr TextPair TreeDtmf{"DTMF", "DTMF"};
inline constexpr TextPair TreeMsk{"MSK", "MSK"};
inline constexpr TextPair TreeFiveTone{"5-Tone", "五音"};
inline constexpr TextPair TreeStun{"DisStun", "解除遥毙"};
inline constexpr TextPair TreeKeys{"Key Assignment", "侧键设定"};
inline constexpr TextPair TreeRadio{"Radio", "收音机"};
// The English text ends in a blank and the Chinese does not; an exact comparison with "Radio
// Information" would fail.
inline constexpr TextPair TreeMessage{"Radio Information ", "本机信息"};

// ---- About dialog -----------------------------------------------------------
inline constexpr TextPair AboutVersion{"Version :", "版  本："};
inline constexpr TextPair AboutReleased{"Released :", "发布时间："};

// ---- Channel list print -----------------------------------------------------
inline constexpr TextPair PrintTitle{"Channel Information", "信道信息"};
inline constexpr TextPair PrintNoChannels{"No channels are programmed.", "没有已编程的信道。"};

// ---- Clone protocol ---------------------------------------------------------
inline constexpr TextPair ModelError{"Model error!", "机型错误！"};
inline constexpr TextPair WarningTitle{"Warning", "Warning"};

// ---- Option signal ----------------------------------------------------------
// The panel's texts are numbered texts (1125, 1150, 1522, 1226).

// ---- Broadcast radio --------------------------------------------------------
inline constexpr TextPair RadioWindow{"Radio", "收音机"};
inline constexpr TextPair RadioChannels{"Radio CH", "收音机信道"};
inline constexpr TextPair RadioSetup{"Radio Setup", "收音机设置"};
inline constexpr TextPair RadioBand{"Band", "频段"};
inline constexpr TextPair RadioStep{"Step", "步进"};
inline constexpr TextPair MhzUnit{"(MHz)", "(MHz)"};

// ---- Model information ------------------------------------------------------
inline constexpr TextPair ModelBand{"Band", "频段"};
// The band limits here and in ModelBandB are fixed words, not markers, so they do not follow a
// change of limits made elsewhere.
inline constexpr TextPair ModelBandA{"-A(134-176 MHz)", "-A(134-176 MHz)"};
inline constexpr TextPair ModelBandB{"-B(400-480 MHz)", "-B(400-480 MHz)"};
inline constexpr TextPair ModelRangeBar{"____", "____"};

// ---- Memory map -------------------------------------------------------------
inline constexpr TextPair MemoryMapWindow{"Memory Map", "Memory Map"};
// In a Qt button text, "&" marks the next letter as the access key, here Alt+O, and is not shown
// itself.
inline constexpr TextPair MemoryMapOk{"&OK", "&OK"};
inline constexpr TextPair MemoryMapCancel{"&Cancel", "&Cancel"};
inline constexpr TextPair MemoryMapAddress{"Address", "地址"};
inline constexpr TextPair MemoryMapEquals{"=", "="};

// ---- Channel lists, grid editing, recent files, backups ----------------------
inline constexpr TextPair CsvReportLine{"line %1: %2", "第 %1 行：%2"};
inline constexpr TextPair CsvNoHeader{"the file holds no header line", "文件没有标题行"};
inline constexpr TextPair CsvNoColumn{"the header line has no %1 column", "标题行没有 %1 列"};
// The range 1-128 is written out in both languages; a different channel count means editing both.
inline constexpr TextPair CsvBadLocation{"location '%1' is not a channel 1-128",
                                         "位置 '%1' 不是 1-128 的信道"};
inline constexpr TextPair CsvDuplicateLocation{"location %1 was already given on line %2",
                                               "位置 %1 已在第 %2 行给出"};
inline constexpr TextPair CsvNoFrequency{"no receive frequency", "没有接收频率"};
// %1 stands outside the quotes and names the value at fault; %2 is the rejected text itself.
inline constexpr TextPair CsvNotNumber{"%1 '%2' is not a number", "%1 '%2' 不是数字"};
// The unit is part of the text, so %1 must be passed in MHz; %2 takes the permitted bands as
// ready-made text.
inline constexpr TextPair CsvRxOutside{"frequency %1 MHz is outside the bands %2",
                                       "频率 %1 MHz 超出频段 %2"};
inline constexpr TextPair CsvTxOutside{"transmit frequency %1 MHz is outside the bands %2",
                                       "发射频率 %1 MHz 超出频段 %2"};
// The accepted words split and off stay untranslated in the Chinese, because the file must hold
// them in that form. The same goes for FM, NFM, High and Low further down.
inline constexpr TextPair CsvBadDuplex{"duplex '%1' is not empty, +, -, split or off",
                                       "异频 '%1' 不是空、+、-、split 或 off"};
inline constexpr TextPair CsvBadToneMode{"tone mode '%1' cannot be stored",
                                         "亚音模式 '%1' 无法存储"};
inline constexpr TextPair CsvBadCrossMode{"cross mode '%1' cannot be stored",
                                          "交叉模式 '%1' 无法存储"};
inline constexpr TextPair CsvBadCtcss{"tone '%1' is not a CTCSS tone of 67.0-254.1 Hz",
                                      "亚音 '%1' 不在 67.0-254.1 Hz 之内"};
// Octal digits run from 0 to 7, so "023" fits this description and "089" does not.
inline constexpr TextPair CsvBadDcs{"DTCS code '%1' is not three octal digits",
                                    "数字亚音 '%1' 不是三位八进制数"};
// One letter for each of two positions leaves four forms: NN, NR, RN and RR.
inline constexpr TextPair CsvBadPolarity{"DTCS polarity '%1' is not two letters N or R",
                                         "数字亚音极性 '%1' 不是两个 N 或 R 字母"};
inline constexpr TextPair CsvBadMode{"mode '%1' is not FM or NFM", "模式 '%1' 不是 FM 或 NFM"};
// Qt file dialogs take the pattern from the parentheses, so "(*.csv)" must stay in both languages
// whatever the words before it say.
inline constexpr TextPair CsvFilter{"Channel lists (*.csv)", "信道列表 (*.csv)"};
// The Chinese names the total first, yet the numbers keep their meaning: %1 is the imported count
// and %2 the total, so 5 and 8 give "5 of 8 channels imported." and the same order of arguments
// serves both.
inline constexpr TextPair CsvImported{"%1 of %2 channels imported.", "已导入 %2 个信道中的 %1 个。"};
inline constexpr TextPair CsvSkippedRows{"Rows skipped:", "跳过的行："};
// %1 counts the rows left out of the list, not the total: with 13 skipped and 10 shown it is 3.
inline constexpr TextPair CsvMoreSkipped{"... and %1 more", "……另有 %1 行"};
// The Chinese words have no Latin letter to mark, so "(&C)" is added to keep the same access key.
inline constexpr TextPair RecentClear{"&Clear List", "清除列表(&C)"};
// %1 is the path and %2 the reason. A path may itself contain "%2", which a second chained arg()
// call would replace; passing both to one arg(a, b) call avoids that. The adjacent literals are
// joined without a gap, so the blank before the closing quote is needed.
inline constexpr TextPair RecentUnreadable{"The file %1 cannot be opened (%2); it has been taken "
                                           "off the list.",
                                           "无法打开文件 %1（%2），已从列表中移除。"};
inline constexpr TextPair BackupFailed{"The data read from the radio could not be saved as a "
                                       "backup: %1",
                                       "从电台读取的数据未能保存为备份：%1"};
inline constexpr TextPair CsvBadPower{"power '%1' is neither watts nor High or Low",
                                      "功率 '%1' 既不是瓦数也不是 High 或 Low"};

} // namespace zr::Tr
