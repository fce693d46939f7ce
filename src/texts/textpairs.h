/*
 * Holds the interface's wording as compile-time constants: a TextPair has the English string first
 * and the Chinese second, a CountText two such pairs, singular then plural. Callers pick the
 * language and then fill the places %1, %2 and so on, so both strings of a pair must keep the same
 * numbers, though their order may differ. Many entries are fragments that are put into the place
 * of another entry, and their punctuation depends on that. An ampersand marks the shortcut letter
 * of a caption, which has to be unique within its menu or dialog. The constants are inline, so all
 * sources that include them share one object.
 */
#pragma once

// Every English/Chinese pair of the interface that is not a numbered text,
// kept here in one place, one section per window or block. A window takes a
// pair's text in the current language with `Tr::Name.text(lang)`.

#include "texts/texts.h"

namespace zr::Tr {

// ---- Shared words ---------------------------------------------------------
inline constexpr TextPair Product{"ZR740 UV", "ZR740 UV"};
// The same words as None below under a name of its own: rewording one leaves the other as it is,
// and a change meant for both has to be made twice.
inline constexpr TextPair NoTone{"None", "无"};
inline constexpr TextPair None{"None", "无"};
inline constexpr TextPair Off{"Off", "关"};
inline constexpr TextPair On{"On", "开"};
inline constexpr TextPair Yes{"Yes", "是"};
inline constexpr TextPair No{"No", "否"};
// Message-box buttons beside the numbered texts TextId::Ok, Cancel and Close.
inline constexpr TextPair YesButton{"&Yes", "是(&Y)"};
// The Chinese captions carry the shortcut letter in brackets after the word, as the word itself
// has no Latin letter to underline. Both captions here answer to Alt+N.
inline constexpr TextPair NoButton{"&No", "否(&N)"};
inline constexpr TextPair RetryButton{"&Retry", "重试(&R)"};

// ---- Channel record and grids ----------------------------------------------
inline constexpr TextPair Low{"Low", "低"};
inline constexpr TextPair High{"High", "高"};
inline constexpr TextPair Wide{"Wide", "宽带"};
inline constexpr TextPair Narrow{"Narrow", "窄带"};
inline constexpr TextPair Carrier{"Carrier", "载波"};
inline constexpr TextPair QtDqt{"QT/DQT", "QT/DQT"};
inline constexpr TextPair Plus{"Plus", "加"};
inline constexpr TextPair Minus{"Minus", "减"};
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
inline constexpr TextPair ChannelWindow{"Channel Information", "信道信息"};
inline constexpr TextPair VfoWord{"VFO", "全频信道"};
inline constexpr TextPair OffsetFreq{"Offset Freq", "频差"};
inline constexpr TextPair Duplex{"Duplex", "异频"};
inline constexpr TextPair VfoCaptionTail{"| Call", "| Call"};
inline constexpr TextPair CallRow{"Call", "Call"};

// ---- Channel lists, grid editing, recent files, backups ----------------------
inline constexpr TextPair CsvReportLine{"line %1: %2", "第 %1 行：%2"};
inline constexpr TextPair CsvNoHeader{"the file holds no header line", "文件没有标题行"};
inline constexpr TextPair CsvNoColumn{"the header line has no %1 column", "标题行没有 %1 列"};
// Quotes mark text as it was read, which may not be a number at all; a location already read as a
// number stands without them, as in the next message. The limit 128 is part of the wording here
// and also in CsvPastLastChannel, TextBadChannel and PriorityRefused.
inline constexpr TextPair CsvBadLocation{"location '%1' is not a channel 1-128",
                                         "位置 '%1' 不是 1-128 的信道"};
inline constexpr TextPair CsvDuplicateLocation{"location %1 was already given on line %2",
                                               "位置 %1 已在第 %2 行给出"};
inline constexpr TextPair CsvNoFrequency{"no receive frequency", "没有接收频率"};
// %1 says which value is meant and %2 is its text, so one pair serves several columns.
inline constexpr TextPair CsvNotNumber{"%1 '%2' is not a number", "%1 '%2' 不是数字"};
inline constexpr TextPair CsvRxOutside{"frequency %1 MHz is outside the bands %2",
                                       "频率 %1 MHz 超出频段 %2"};
inline constexpr TextPair CsvTxOutside{"transmit frequency %1 MHz is outside the bands %2",
                                       "发射频率 %1 MHz 超出频段 %2"};
// The accepted values are words of the file, so "split" and "off" stay untranslated; a Chinese
// word here would tell the user to type something the list does not take. The same holds for FM,
// NFM, High and Low in the messages below.
inline constexpr TextPair CsvBadDuplex{"duplex '%1' is not empty, +, -, split or off",
                                       "异频 '%1' 不是空、+、-、split 或 off"};
inline constexpr TextPair CsvBadToneMode{"tone mode '%1' cannot be stored",
                                         "亚音模式 '%1' 无法存储"};
inline constexpr TextPair CsvBadCrossMode{"cross mode '%1' cannot be stored",
                                          "交叉模式 '%1' 无法存储"};
// The range 67.0-254.1 is written into the text and appears again in TextNotTone; the two have to
// change together.
inline constexpr TextPair CsvBadCtcss{"tone '%1' is not a CTCSS tone of 67.0-254.1 Hz",
                                      "亚音 '%1' 不在 67.0-254.1 Hz 之内"};
// Octal digits end at 7 and the count is fixed: '023' fits the description, '23' is too short and
// '028' holds an 8.
inline constexpr TextPair CsvBadDcs{"DTCS code '%1' is not three octal digits",
                                    "数字亚音 '%1' 不是三位八进制数"};
inline constexpr TextPair CsvBadPolarity{"DTCS polarity '%1' is not two letters N or R",
                                         "数字亚音极性 '%1' 不是两个 N 或 R 字母"};
inline constexpr TextPair CsvBadMode{"mode '%1' is not FM or NFM", "模式 '%1' 不是 FM 或 NFM"};
// The 10 GHz limit is a fixed part of both strings, not a place to fill, so a different limit in
// the check needs a new wording here.
inline constexpr TextPair CsvBeyondRadio{"%1 '%2' is beyond any radio frequency (10 GHz)",
                                         "%1 '%2' 超出任何无线电频率（10 GHz）"};
// Both places take free text, so they should be filled in one call, arg(a, b). With arg(a).arg(b)
// and a name "A%1", the second call would replace the %1 inside the name and leave '%2' unfilled.
inline constexpr TextPair CsvNameChanged{"name '%1' stored as '%2'", "名称 '%1' 存为 '%2'"};
// Needed beside CsvNameChanged because nothing is left of the name: that message would end in
// "stored as ''". Both report what was done to a row that is kept, not a reason to refuse it.
inline constexpr TextPair CsvNameDropped{"name '%1' has no character the radio can show; stored "
                                         "without a name",
                                         "名称 '%1' 没有电台能显示的字符，存为无名称"};
// Carries its own line number, so putting it into CsvReportLine would name the line twice. An
// unclosed quote makes the lines after it part of the same row, which is why an overlong row
// suggests one. Unlike the row reasons, it ends the whole import.
inline constexpr TextPair CsvRecordTooLong{
    "line %1: a row of more than %2 KiB (a quote that is "
    "never closed?); nothing was imported",
    "第 %1 行：一行超过 %2 KiB（引号未闭合？），未导入任何信道"};
// %1 is the line where the quote opens. The error shows only at the end of the list, a line that
// would not help to find it.
inline constexpr TextPair CsvUnclosedQuote{
    "line %1: a quoted field opens here and is never closed; nothing was imported",
    "第 %1 行：此处开始的引号字段没有闭合，未导入任何信道"};
inline constexpr TextPair CsvNoRows{"the list has no channel rows after its header line",
                                    "列表在标题行之后没有信道行"};
inline constexpr TextPair CsvTooLarge{"the list is larger than %1 MiB; nothing was imported",
                                      "列表大于 %1 MiB，未导入任何信道"};
// %1 is the limit, not the number of rows found; a reader can therefore stop at the first row too
// many without counting the rest.
inline constexpr TextPair CsvTooManyRows{"the list has more than %1 rows, a channel list a few "
                                         "hundred at most; nothing was imported",
                                         "列表超过 %1 行（信道列表最多几百行），未导入任何信道"};
inline constexpr TextPair CsvReadError{"the list cannot be read (%1); nothing was imported",
                                       "无法读取列表（%1），未导入任何信道"};
// The captions from here to GridSort, without FindLabel and FindNotFound, use sixteen different
// letters: U, R, T, C, P, D, I, O, W, N, X, V, F, M, E and S, the same in both languages. A new
// command beside them needs a letter outside this set, or the key no longer picks one command.
inline constexpr TextPair UndoCaption{"&Undo", "撤销(&U)"};
inline constexpr TextPair RedoCaption{"&Redo", "重做(&R)"};
inline constexpr TextPair GridCut{"Cu&t", "剪切(&T)"};
inline constexpr TextPair GridCopy{"&Copy", "复制(&C)"};
inline constexpr TextPair GridPaste{"&Paste", "粘贴(&P)"};
inline constexpr TextPair GridDelete{"&Delete", "删除(&D)"};
inline constexpr TextPair GridInsert{"&Insert Free Row", "插入空行(&I)"};
inline constexpr TextPair GridMoveUp{"M&ove Up", "上移(&O)"};
inline constexpr TextPair GridMoveDown{"Move Do&wn", "下移(&W)"};
inline constexpr TextPair FindCaption{"Fi&nd...", "查找(&N)..."};
inline constexpr TextPair FindNextCaption{"Find Ne&xt", "查找下一个(&X)"};
inline constexpr TextPair FindPreviousCaption{"Find Pre&vious", "查找上一个(&V)"};
// A label's shortcut does something only when the label has a buddy widget, to which Alt+F then
// moves the focus.
inline constexpr TextPair FindLabel{"&Find (frequency or name):", "查找（频率或名称）(&F)："};
inline constexpr TextPair FindNotFound{"Not found", "未找到"};
inline constexpr TextPair GridFillDown{"&Fill Down", "向下填充(&F)"};
inline constexpr TextPair GridCompact{"Co&mpact", "紧凑排列(&M)"};
inline constexpr TextPair GridSetRows{"S&et for Selected Rows...", "设置选中行(&E)..."};
inline constexpr TextPair GridSort{"&Sort Rows", "排序(&S)"};
// The six sort captions use R, D, N, E, T and C, again the same letters in Chinese. "Descending"
// gives its D to the frequency, so the name takes the E and the tone the C of that word.
inline constexpr TextPair SortRxUp{"By &RX Freq, Ascending", "按接收频率升序(&R)"};
inline constexpr TextPair SortRxDown{"By RX Freq, &Descending", "按接收频率降序(&D)"};
inline constexpr TextPair SortNameUp{"By &Name, Ascending", "按名称升序(&N)"};
inline constexpr TextPair SortNameDown{"By Name, D&escending", "按名称降序(&E)"};
inline constexpr TextPair SortToneUp{"By &Tone, Ascending", "按亚音升序(&T)"};
inline constexpr TextPair SortToneDown{"By Tone, Des&cending", "按亚音降序(&C)"};
inline constexpr TextPair SetRowsTitle{"Set for Selected Rows", "设置选中行"};
// The letter depends on the language here: C in English, L in Chinese. Code or tests that press it
// cannot assume one key for both.
inline constexpr TextPair SetRowsColumn{"&Column:", "列(&L)："};
inline constexpr TextPair SetRowsValue{"&Value:", "值(&V)："};
// The first pair is for a count of one, the second for the plural. Chinese has no plural form, so
// its string is the same twice; it still has to be given in both, as either pair can be the one
// chosen.
inline constexpr CountText SetRowsCount{{"%1 programmed row selected", "已选中 %1 个已编程的行"},
                                        {"%1 programmed rows selected", "已选中 %1 个已编程的行"}};
// Qt file dialogs take the patterns from the brackets, so "(*.csv)" must stay in the Chinese
// string as well; only the words before it are free to change.
inline constexpr TextPair CsvFilter{"Channel lists (*.csv)", "信道列表 (*.csv)"};
// English leaves out what is counted, but Chinese has to name it, here as rows. That makes the
// pair wrong for other lists; FleetMoreProblems has the same English text with another Chinese
// counting word.
inline constexpr TextPair CsvMoreSkipped{"... and %1 more", "……另有 %1 行"};
inline constexpr TextPair RecentClear{"&Clear List", "清除列表(&C)"};
// Reports the removal as done, so it is true only once the entry has left the list.
// StartFileUnreadable words the same failure for a file that is on no list.
inline constexpr TextPair RecentUnreadable{"The file %1 cannot be opened (%2); it has been taken "
                                           "off the list.",
                                           "无法打开文件 %1（%2），已从列表中移除。"};
inline constexpr TextPair BackupFailed{"The data read from the radio could not be saved as a "
                                       "backup: %1",
                                       "从电台读取的数据未能保存为备份：%1"};
inline constexpr TextPair CsvBadPower{"power '%1' is neither watts nor High or Low",
                                      "功率 '%1' 既不是瓦数也不是 High 或 Low"};
// A reason that exists only under the "free channels only" choice (ImportFreeOnly). Otherwise a
// programmed channel can be replaced, which ImportReplaces announces.
inline constexpr TextPair CsvChannelProgrammed{"channel %1 is programmed (free channels only)",
                                               "信道 %1 已编程（只用空闲信道）"};
// %1 is the channel from which the search for a free one began, so free channels below it do not
// contradict the message.
inline constexpr TextPair CsvNoFreeChannel{"no free channel left from %1 on",
                                           "从信道 %1 起已没有空闲信道"};
// For rows placed one after another: starting at channel 127, the first two rows take 127 and 128,
// and the third has nowhere to go.
inline constexpr TextPair CsvPastLastChannel{"no channel left after 128", "128 之后已没有信道"};
inline constexpr TextPair ClipNotARow{"not a row of cells", "不是一行单元格"};
inline constexpr TextPair ClipBadFrequency{"'%1' is not a receive frequency", "'%1' 不是接收频率"};
inline constexpr TextPair PasteSkipped{"Rows not pasted:", "未粘贴的行："};
inline constexpr TextPair ImportTitle{"Import Channel List", "导入信道列表"};
// The four choices of the import answer to N, O, F and 0 in both languages.
inline constexpr TextPair ImportAtNumbers{"At the channel &numbers in the file",
                                          "按文件中的信道号(&N)"};
inline constexpr TextPair ImportInOrder{"In file &order from channel", "按文件顺序，从信道(&O)"};
inline constexpr TextPair ImportFreeOnly{"&Free channels only (never replace a programmed one)",
                                         "只用空闲信道，不替换已编程的信道(&F)"};
// The shortcut is the digit 0 itself. Adding one moves the upper end too: 127 becomes 128, the
// last channel, while a row numbered 128 would become 129 and has no channel.
inline constexpr TextPair ImportShift{"The list counts from &0: take every number one higher",
                                      "列表从 0 开始编号：每个编号加一(&0)"};
inline constexpr TextPair ImportTaken{"Rows to take", "将导入的行"};
inline constexpr TextPair ImportSkipped{"Rows skipped", "跳过的行"};
inline constexpr TextPair ImportInto{"Channel now", "现有信道"};
// With ImportReplaces this fills the "Channel now" column: a target is either free or holds a
// channel that the row would replace, named by %1.
inline constexpr TextPair ImportFree{"free", "空闲"};
inline constexpr TextPair ImportReplaces{"replaces %1", "替换 %1"};
inline constexpr TextPair ImportNote{"Note", "说明"};
inline constexpr TextPair ImportLine{"Line", "行"};
inline constexpr TextPair ImportReason{"Reason", "原因"};
// Reads with counted phrases in its places: "3 of 5 rows will be taken: 2 into free channels, 1
// replacing a programmed channel (marked); 2 skipped." %1 and %5 are bare numbers, %2 to %4 come
// with their nouns. Chinese names the total first, so %2 stands before %1 there, and it has no
// space after %2 because the phrase ends in a Chinese word.
inline constexpr TextPair ImportSummary{"%1 of %2 will be taken: %3, %4 (marked); %5 skipped.",
                                        "将导入 %2中的 %1 行：%3，%4（已标出）；跳过 %5 行。"};
inline constexpr CountText CountRows{{"%1 row", "%1 行"}, {"%1 rows", "%1 行"}};
// The number is part of the phrase, so it has to be filled in before the phrase goes into
// ImportSummary; a %1 left inside would be taken for one of the summary's own places.
inline constexpr CountText CountIntoFree{{"%1 into a free channel", "%1 行进入空闲信道"},
                                         {"%1 into free channels", "%1 行进入空闲信道"}};
inline constexpr CountText CountReplacing{
    {"%1 replacing a programmed channel", "%1 行替换已编程的信道"},
    {"%1 replacing programmed channels", "%1 行替换已编程的信道"}};

// ---- Data file --------------------------------------------------------------
inline constexpr TextPair InvalidFileType{"Invalid File Type!", "文件类型错误！"};
inline constexpr TextPair InvalidFileSize{"Invalid File size!", "文件大小错误！"};
// The Chinese side holds the English word, so this title does not change with the language;
// WarningTitle below is the same.
inline constexpr TextPair ErrorTitle{"Error", "Error"};
inline constexpr TextPair AllFilesFilter{"All files (*)", "所有文件 (*)"};
// Quotes a menu path in each language. When the menu or its import command is renamed, this
// sentence has to follow, or it sends the user to an entry that is not there.
inline constexpr TextPair OpenLooksLikeCsv{
    "This file looks like a channel list (CSV): File > Import CSV... takes it.",
    "此文件看起来是信道列表（CSV）：请用 文件 > 导入 CSV... 读入。"};
// Both places are needed: the file may have been named outside the window, so the user has to see
// which one failed as well as why.
inline constexpr TextPair StartFileUnreadable{"The file %1 cannot be opened (%2).",
                                              "无法打开文件 %1（%2）。"};

// ---- Outside files ----------------------------------------------------------
inline constexpr TextPair InputFolder{"a folder, not a file", "是文件夹，不是文件"};
// These reasons describe what a path turned out to be. They have no capital and no full stop, so
// CannotOpen can take them as %2: "Cannot open x: a named pipe (FIFO), not a regular file."
inline constexpr TextPair InputPipe{"a named pipe (FIFO), not a regular file",
                                    "是命名管道（FIFO），不是普通文件"};
inline constexpr TextPair InputDevice{"a device, not a regular file", "是设备，不是普通文件"};
inline constexpr TextPair InputSocket{"a socket, not a regular file", "是套接字，不是普通文件"};
inline constexpr TextPair InputNotRegular{"not a regular file", "不是普通文件"};
// Has a place of its own that must be filled first. With 4096 it becomes "larger than 4096 bytes"
// and can then go into CannotOpen.
inline constexpr TextPair InputTooLarge{"larger than %1 bytes", "大于 %1 字节"};
// Adds the final full stop itself, so a reason that already ends in one would give two.
inline constexpr TextPair CannotOpen{"Cannot open %1: %2.", "无法打开 %1：%2。"};

// ---- Main window ------------------------------------------------------------
inline constexpr TextPair ClearAllData{"Clear All Data!", "清空所有数据!"};

// ---- Navigation tree --------------------------------------------------------
inline constexpr TextPair TreeModel{"Model Information", "机型设置"};
inline constexpr TextPair TreeChannel{"Channel Information", "信道信息"};
inline constexpr TextPair TreeVfo{"VFO", "全频信道"};
inline constexpr TextPair TreeCallSuffix{"| Call", "| Call"};
inline constexpr TextPair TreeOptFeatures{"Optional Features", "可选功能"};
inline constexpr TextPair TreeDtmf{"DTMF", "DTMF"};
inline constexpr TextPair TreeMsk{"MSK", "MSK"};
inline constexpr TextPair TreeFiveTone{"5-Tone", "五音"};
inline constexpr TextPair TreeStun{"DisStun", "解除遥毙"};
inline constexpr TextPair TreeKeys{"Key Assignment", "侧键设定"};
inline constexpr TextPair TreeRadio{"Radio", "收音机"};
// The English text ends in a space and the Chinese one does not. Whatever compares or looks up the
// caption has to include that space.
inline constexpr TextPair TreeMessage{"Radio Information ", "本机信息"};

// ---- Keyboard shortcuts page ----------------------------------------------------
inline constexpr TextPair ShortcutsTitle{"Keyboard Shortcuts", "键盘快捷键"};
inline constexpr TextPair ShortcutsKeys{"Keys", "按键"};
inline constexpr TextPair ShortcutsAction{"What it does", "作用"};
inline constexpr TextPair ShortcutsWhere{"Where", "适用于"};
// Names two windows, while ShortcutsChannelGrid names one: a key that works on channel rows but
// not in the VFO window belongs under the second.
inline constexpr TextPair ShortcutsGrids{"Channel and VFO windows", "信道和全频窗口"};
inline constexpr TextPair ShortcutsChannelGrid{"Channel window", "信道窗口"};
inline constexpr TextPair ShortcutsMenus{"Menus and toolbar", "菜单和工具栏"};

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
// The panel's texts are numbered texts (TextId::OptionSignalTitle, CarrierOff, Normal,
// Carrier).

// ---- Broadcast radio --------------------------------------------------------
inline constexpr TextPair RadioWindow{"Radio", "收音机"};
inline constexpr TextPair RadioChannels{"Radio CH", "收音机信道"};
inline constexpr TextPair RadioSetup{"Radio Setup", "收音机设置"};
inline constexpr TextPair RadioBand{"Band", "频段"};
inline constexpr TextPair RadioStep{"Step", "步进"};
inline constexpr TextPair MhzUnit{"(MHz)", "(MHz)"};

// ---- Model information ------------------------------------------------------
inline constexpr TextPair ModelBand{"Band", "频段"};
// The limits are the outer ends of the power ranges in AdvFieldLabels: 134-140, 140-150 and
// 150-176 join up to this band, and 400-430, 430-450 and 450-480 to the one below.
inline constexpr TextPair ModelBandA{"-A(134-176 MHz)", "-A(134-176 MHz)"};
inline constexpr TextPair ModelBandB{"-B(400-480 MHz)", "-B(400-480 MHz)"};
inline constexpr TextPair ModelRangeBar{"____", "____"};

// ---- Memory map -------------------------------------------------------------
inline constexpr TextPair MemoryMapWindow{"Memory Map", "Memory Map"};
inline constexpr TextPair MemoryMapOk{"&OK", "&OK"};
inline constexpr TextPair MemoryMapCancel{"&Cancel", "&Cancel"};
inline constexpr TextPair MemoryMapAddress{"Address", "地址"};
inline constexpr TextPair MemoryMapEquals{"=", "="};

// ---- Option features -----------------------------------------------------------
inline constexpr TextPair OptFeaturesTitle{"Optional Features", "可选功能"};
inline constexpr TextPair SquelchLevel{"Squelch Level", "静噪等级"};
inline constexpr TextPair TimeOutTime{"Time-out Time", "超时计时器"};
inline constexpr TextPair SecondsShort{"s", "秒"};
inline constexpr TextPair WorkMode{"Work Mode", "工作模式"};
inline constexpr TextPair WorkModeVfo{"VFO", "全频"};
inline constexpr TextPair WorkModeMr{"MR", "记忆信道"};
inline constexpr TextPair WorkModeName{"CH Name", "信道名称"};
inline constexpr TextPair WorkModeFreq{"CH Freq", "信道频率"};
inline constexpr TextPair VfoStep{"VFO Step", "全频步进"};
inline constexpr TextPair BackColor{"BackColor", "背光颜色"};
inline constexpr TextPair Blue{"Blue", "蓝色"};
inline constexpr TextPair Orange{"Orange", "橙色"};
inline constexpr TextPair Purple{"Purple", "紫色"};
inline constexpr TextPair AutoKeyLock{"Auto KeyLock", "自动键盘锁"};
inline constexpr TextPair VoiceAnnounce{"Voice Announce", "语音报号"};
inline constexpr TextPair VoiceChinese{"Chinese", "中文"};
inline constexpr TextPair VoiceEnglish{"English", "英文"};
inline constexpr TextPair MainWatch{"Main Watch", "主守侯频段"};
inline constexpr TextPair PriorityChannel{"Priority CH.", "优先信道"};
// Shares its English words with RogerToneOn, but the Chinese tells them apart: this one is the
// tone's number, the other the switch. Using one for the other would go unnoticed in English.
inline constexpr TextPair RogerToneNumber{"Roger Tone", "发射结束提示音"};
inline constexpr TextPair WaitTime{"Wait Time", "守候时间"};
inline constexpr TextPair PttIdFrame{"Ptt ID", "Ptt ID"};
inline constexpr TextPair DisplayPtt{"Dis.PTT", "显示PTT"};
inline constexpr TextPair PttCancelSq{"PTT Cancel SQ", "PTT取消编码静噪"};
inline constexpr TextPair PttIdTypeCaption{"PttID Type", "PttID 类型"};
inline constexpr TextPair PttIdMsk{"MSK", "MSK"};
inline constexpr TextPair PttIdDtmf{"DTMF", "DTMF"};
// Not interchangeable with FiveTone above: there the Chinese is a translation, here it stays
// "5-Tone".
inline constexpr TextPair PttIdFiveTone{"5-Tone", "5-Tone"};
inline constexpr TextPair DtmfSideTone{"DTMF SideTone", "DTMF 侧音"};
inline constexpr TextPair RogerToneOn{"Roger Tone", "结束提示音"};
inline constexpr TextPair MskReverse{"MSK Reverse", "MSK发码反向"};
inline constexpr TextPair DualWatch{"Dual Watch", "双守侯"};
inline constexpr TextPair HighPower{"High Power", "高功率"};
inline constexpr TextPair WorkBand{"Work Band", "工作区段"};
// The three choices are the pairs that can be made of three ranges: 136-174 with 400-470, 136-174
// with 245, and 245 with 400-470. They are figures, so both languages show the same text.
inline constexpr TextPair WorkBandWide{"136-174/400-470", "136-174/400-470"};
inline constexpr TextPair WorkBandVhf245{"136-174/245", "136-174/245"};
inline constexpr TextPair WorkBand245Uhf{"245/400-470", "245/400-470"};
inline constexpr TextPair InputFormatError{"Input format error!", "输入格式错误！"};
// Names the choice by the word of the None pair, in Chinese inside quotes. A new wording for that
// pair has to be repeated here, or the message asks for an entry the user cannot find.
inline constexpr TextPair PriorityRefused{
    "Priority channel: choose None or a channel number from 1 to 128.",
    "优先信道：请选择“无”或 1 至 128 的信道号。"};
// The range 1 to 10 is fixed in both strings and has to match the numbers that the field accepts.
inline constexpr TextPair RogerRefused{"Roger tone: choose a number from 1 to 10.",
                                       "发射结束提示音：请选择 1 至 10 的数字。"};

// ---- Key assignment ------------------------------------------------------------
inline constexpr TextPair PfPress{"PF Press", "短按设定"};
inline constexpr TextPair PfHold{"PF Hold", "长按设定"};
inline constexpr TextPair KeyOptionalSignCall{"OptionalSign Call", "可选信令呼叫"};
inline constexpr TextPair KeyEmergencyAlarm{"Emergency Alarm", "紧急报警"};
inline constexpr TextPair KeySend1750{"Send 1750Hz Signal", "发送1750Hz信号"};
inline constexpr TextPair KeyMonitorMomentary{"Monitor Momentary", "瞬时监听"};

// ---- Stun ----------------------------------------------------------------------
inline constexpr TextPair StunTitle{"DisStun", "解除遥毙"};
inline constexpr TextPair TxStun{"Tx Stun", "遥毙发射"};
inline constexpr TextPair RxStun{"Rx Stun", "遥毙接收"};
// ---- DTMF ---------------------------------------------------------------------
inline constexpr TextPair DtmfSettingTab{"Setting", "设置"};
inline constexpr TextPair DtmfAutodialList{"Autodial List", "自动拨号列表"};
inline constexpr TextPair DtmfAutoResetTimer{"Auto Reset Timer[s]", "自动复位时间[秒]"};
inline constexpr TextPair DtmfGroupCode{"Group Code", "组代码"};
inline constexpr TextPair DtmfIdCode{"ID Code", "ID代码"};
inline constexpr TextPair DtmfTxStun{"Tx Stun", "遥毙发射"};
inline constexpr TextPair DtmfCancelTxStun{"Cancel Tx Stun", "解除遥毙发射"};
inline constexpr TextPair DtmfRxTxStun{"Rx/Tx Stun", "遥毙接收/发射"};
inline constexpr TextPair DtmfCancelRxTxStun{"Cancel Rx/Tx Stun", "解除遥毙接收/发射"};
inline constexpr TextPair DtmfAlertTranspond{"Alert/Transpond", "呼叫提示/自动应答"};
inline constexpr TextPair DtmfCallAlert{"Call Alert", "呼叫提示"};
inline constexpr TextPair DtmfTranspondAlert{"Transpond-Alert", "自动应答-提示音"};
inline constexpr TextPair DtmfTranspondIdCode{"Transpond-ID Code", "自动应答-ID代码"};
// The Chinese caption says more than the English one: the delay applies when QT is used.
inline constexpr TextPair DtmfDelayTime{"Delay Time[ms]", "使用QT时延迟[毫秒]"};
inline constexpr TextPair DtmfDKeyAssignment{"D Key Assignment", "D键功能分配"};
inline constexpr TextPair DtmfDCode{"D Code", "D代码"};
inline constexpr TextPair DtmfSecondsSuffix{"s", "秒"};
inline constexpr TextPair DtmfSignalling{"DTMF Signalling", "DTMF信令"};
inline constexpr TextPair DtmfCodeSquelch{"Code Squelch", "代码静噪"};
inline constexpr TextPair DtmfSelectiveCall{"Selective Call", "选择呼叫"};
inline constexpr TextPair DtmfIntermediateCode{"Intermetiate Code", "中间代码"};
inline constexpr TextPair DtmfAutodialGroup{"DTMF Autodial Group", "DTMF自动拨号组别"};

// ---- 5-Tone -------------------------------------------------------------------
inline constexpr TextPair FiveToneStandardTab{"Standard", "标准"};
inline constexpr TextPair FiveToneSettingTab{"Setting", "设置"};
inline constexpr TextPair FiveToneStandard{"Standard", "标准"};
inline constexpr TextPair FiveTonePeriod{"Period [ms]", "音长[毫秒]"};
inline constexpr TextPair FiveToneGroupCode{"Group Code", "组呼码"};
inline constexpr TextPair FiveToneRepeatCode{"Repeat Code", "重复码"};
inline constexpr TextPair FiveToneDelay1{"Delay 1[ms]", "延迟1[毫秒]"};
inline constexpr TextPair FiveToneDelay2{"Delay 2[ms]", "延迟2[毫秒]"};
inline constexpr TextPair FiveToneDelay3{"Delay 3[ms]", "延迟3[毫秒]"};
inline constexpr TextPair FiveToneEndTime{"End Time[ms]", "结束延迟[毫秒]"};
inline constexpr TextPair FiveToneFirstDigitLength{"First Digit Length[ms]", "首位扩展长度[毫秒]"};
inline constexpr TextPair FiveToneAlertTranspond{"Alert Tone/Transpond", "提示音/自动应答"};
// The Chinese word is the one for "none", not the "off" of the shared Off pair, so replacing this
// entry by Off would change the Chinese window.
inline constexpr TextPair FiveToneAlertOff{"Off", "无"};
inline constexpr TextPair FiveToneAlertTone{"Alert Tone", "提示音"};
inline constexpr TextPair FiveToneTranspond{"Transpond", "自动应答"};
inline constexpr TextPair FiveToneTranspondIdCode{"Transpond-ID Code", "自动应答-ID代码"};
inline constexpr TextPair FiveToneAutoResetTimer{"Auto Reset Timer [s]", "自动复位定时器[秒]"};
inline constexpr TextPair FiveToneTxStun{"Tx Stun", "遥毙发射"};
// English matches DtmfCancelTxStun, but the Chinese uses a different verb for "cancel". The stun
// captions of the two sections are therefore kept apart.
inline constexpr TextPair FiveToneCancelTxStun{"Cancel Tx Stun", "取消遥毙发射"};
inline constexpr TextPair FiveToneRxTxStun{"Rx/Tx Stun", "遥毙接收/发射"};
inline constexpr TextPair FiveToneCancelRxTxStun{"Cancel Rx/Tx Stun", "取消遥毙接收/发射"};
inline constexpr TextPair FiveToneIdCode{"ID Code", "ID代码"};
inline constexpr TextPair FiveToneGroup{"Group", "组别"};
inline constexpr TextPair FiveToneEncode{"Encode", "编码"};
inline constexpr TextPair FiveToneEncodeGroup{"5T Encode Group", "五音编码组号"};

// ---- MSK ----------------------------------------------------------------------
inline constexpr TextPair MskIdPrefix{"ID ", "ID "};
inline constexpr TextPair MskCallListFrame{"Call List", "呼叫列表"};
// ---- Radio link ---------------------------------------------------------------
inline constexpr TextPair PortPermissionHint{
    "You have no access to this port. Add your user to the group \"dialout\" "
    "(sudo usermod -aG dialout $USER), then log out and in again.",
    "没有使用此端口的权限。请把用户加入 \"dialout\" 组"
    "（sudo usermod -aG dialout $USER），然后注销并重新登录。"};
inline constexpr TextPair PortDevice{"Device:", "设备："};
inline constexpr TextPair PortNoDevice{"(not present)", "（不存在）"};
// Keeps the path in %1 visible, so that a mistyped name can be recognised; PortNoDevice is the
// shorter form that has no path to show.
inline constexpr TextPair PortDeviceMissing{"%1 (no such device on this computer)",
                                            "%1（本机没有此设备）"};
// A typed path wins over the chosen port: %1 is the device that will be used, %2 the one it
// displaces.
inline constexpr TextPair PortTypedPathUsed{"%1 (the path typed below, instead of %2)",
                                            "%1（使用下面输入的路径，而不是%2）"};
inline constexpr TextPair PortOtherDevice{"Other device (path):", "其他设备（路径）："};
inline constexpr TextPair PortDevicesFound{"Serial devices on this computer:", "本机的串口设备："};
// Stands in for the whole list of devices when it is empty, whereas PortNoDevice speaks of one
// device.
inline constexpr TextPair PortNoDevicesFound{"(no serial device found)", "（未找到串口设备）"};
inline constexpr TextPair PortColumnPort{"Port", "端口"};
inline constexpr TextPair PortColumnDevice{"Device", "设备"};
inline constexpr TextPair PortColumnDescription{"Description", "描述"};
inline constexpr TextPair PortColumnMaker{"Maker", "制造商"};
inline constexpr TextPair PortColumnUsbId{"USB ID", "USB ID"};
inline constexpr TextPair PortLikelyCable{"likely programming cable", "可能是写频线"};
inline constexpr TextPair PortInUse{
    "%1 is in use by another program. Close that program, then try again.",
    "%1 正被其他程序使用。请关闭该程序后重试。"};
inline constexpr TextPair CableDisconnected{"Transfer stopped: the radio's cable was disconnected.",
                                            "传输已停止：电台的连接线已断开。"};
// Concerns the time before a transfer: bytes arrive although nothing has been asked yet.
// LineNoisy, further down, is for surplus bytes that come with the radio's answers during it.
inline constexpr TextPair LineNotQuiet{
    "The line from the radio does not fall quiet: bytes keep arriving before the transfer "
    "can begin. Check the cable and that no other device sends on it.",
    "来自电台的线路一直有数据到达，传输无法开始。"
    "请检查连接线，并确认没有其他设备在此线路上发送。"};
// This and NothingWritten describe opposite states of the radio after a write that did not finish.
// Once a single block has been stored, only this one is true, and it matters more: it tells the
// user that the radio must not be used as it is.
inline constexpr TextPair PartlyWritten{
    "The radio now holds part of the new data and must be written again before it is used.",
    "电台现在只存有部分新数据，使用前必须重新写入。"};
inline constexpr TextPair NothingWritten{"Nothing was written to the radio.",
                                         "没有向电台写入任何数据。"};
// The command-line tool asks no questions: where the window asks Retry or
// Cancel it says what went wrong and what it did.
inline constexpr TextPair NoAnswer{
    "No answer from the radio: check the cable and that the radio is switched on.",
    "电台没有应答：请检查连接线，并确认电台已开机。"};
// A frame whose answer came with more bytes than it holds is not used: the
// protocol has no checksum to tell which of them are the answer.
inline constexpr TextPair LineNoisy{
    "The line is noisy: more bytes came than the radio's answers hold, so none of them was "
    "kept. Check the cable and keep it away from sources of interference.",
    "线路有噪声：收到的字节多于电台应答的长度，这些应答一概未予保存。"
    "请检查连接线，并使其远离干扰源。"};
// For a stop request that arrives after the last block. The transfer counts as complete then, so
// InterruptedWrite would wrongly suggest that data is missing.
inline constexpr TextPair StopTooLateWrite{
    "The stop came too late to matter: every block had been written.",
    "停止来得太晚，已无影响：所有数据块均已写入。"};
inline constexpr TextPair StopTooLateRead{
    "The stop came too late to matter: the whole memory had been read.",
    "停止来得太晚，已无影响：整个存储区已读完。"};
// Says more than StopTooLateRead: the file exists too. It may be shown only after the file has
// been written; until then the shorter message is the true one.
inline constexpr TextPair StopTooLateReadSaved{
    "The stop came too late to matter: the whole memory had been read and the file was written.",
    "停止来得太晚，已无影响：整个存储区已读完，文件已写入。"};
// %1 is the number of this restart and %2 the number allowed, as in "Starting again (1 of 3)."
// RestartsUsed gives the total afterwards.
inline constexpr TextPair StartingAgain{"Starting again (%1 of %2).",
                                        "重新开始（第 %1 次，共 %2 次）。"};
inline constexpr TextPair RestartsUsed{"Restarts used: %1.", "已重新开始 %1 次。"};
// Promises that there is no file, so it does not fit a stop that came after the file was written;
// that case has StopTooLateReadSaved.
inline constexpr TextPair InterruptedRead{"Interrupted: the read was stopped, no file was written.",
                                          "已中断：读取已停止，没有写入文件。"};
inline constexpr TextPair InterruptedWrite{"Interrupted: the write was stopped.",
                                           "已中断：写入已停止。"};
// %1 is the output file and %2 its folder. The three messages separate a folder that is missing,
// one that cannot be written to, and an output path that is itself a folder, where no second path
// is needed.
inline constexpr TextPair OutputNoFolder{"Cannot create %1: the folder %2 does not exist.",
                                         "无法创建 %1：文件夹 %2 不存在。"};
inline constexpr TextPair OutputNotWritable{"Cannot create %1: the folder %2 is not writable.",
                                            "无法创建 %1：文件夹 %2 不可写。"};
inline constexpr TextPair OutputIsFolder{"Cannot create %1: it is a folder.",
                                         "无法创建 %1：这是一个文件夹。"};
// The calibration dialog is a service window; its texts are the same in both
// languages.
inline constexpr TextPair AnalogSet{"Analog Set", "Analog Set"};
// Cannot be replaced by the Wide pair of the channel grid, whose Chinese side is translated; this
// window shows English in both languages. The same goes for AdvNarrow.
inline constexpr TextPair AdvWide{"Wide", "Wide"};
inline constexpr TextPair AdvNarrow{"Narrow", "Narrow"};
inline constexpr TextPair AdvCompandWide{"Compand|Wide", "Compand|Wide"};
inline constexpr TextPair AdvCompandNarrow{"Compand|Narrow", "Compand|Narrow"};
inline constexpr TextPair AdvDiscInput{"Disc input gain", "Disc input gain"};
inline constexpr TextPair AdvAudioOutput{"Audio output gain", "Audio output gain"};
inline constexpr TextPair AdvMicInput{"Mic input gain", "Mic input gain"};
inline constexpr TextPair AdvModOutput{"Mod output Gain", "Mod output Gain"};
inline constexpr TextPair AdvGainFrame{"Analogue Setting Gain", "Analogue Setting Gain"};

// A label is found by its position, so the order is part of the meaning. Entries 0-8 are the
// gains, ramp rates and levels, 9-14 the low power of six frequency ranges, 15-20 the high power
// of the same ranges in the same order. High power is thus always six after low power: 430-450 is
// entry 13 for low and 19 for high. A label inserted in the middle would shift all that follow.
inline constexpr TextPair AdvFieldLabels[21] = {
    {"Fine Input Gain", "Fine Input Gain"},
    {"Fine Audio Output Gain", "Fine Audio Output Gain"},
    {"Fine mod Output Gain", "Fine mod Output Gain"},
    {"Audio Offset Gain", "Audio Offset Gain"},
    {"Mod Offset Gain", "Mod Offset Gain"},
    {"Ramp Rate Up", "Ramp Rate Up"},
    {"Limit Setting", "Limit Setting"},
    {"Tone Tx Level", "Tone Tx Level"},
    {"Ramp Rate Down", "Ramp Rate Down"},
    {"Low Power(134-140)", "Low Power(134-140)"},
    {"Low Power(140-150)", "Low Power(140-150)"},
    {"Low Power(150-176)", "Low Power(150-176)"},
    {"Low Power(400-430)", "Low Power(400-430)"},
    {"Low Power(430-450)", "Low Power(430-450)"},
    {"Low Power(450-480)", "Low Power(450-480)"},
    {"High Power(134-140)", "High Power(134-140)"},
    {"High Power(140-150)", "High Power(140-150)"},
    {"High Power(150-176)", "High Power(150-176)"},
    {"High Power(400-430)", "High Power(400-430)"},
    {"High Power(430-450)", "High Power(430-450)"},
    {"High Power(450-480)", "High Power(450-480)"},
};

// ---- Text form of the image ----------------------------------------------------
// Messages about a radio text name its keys and values, which are English in
// both languages.
inline constexpr TextPair TextNotOneOf{"'%1' is not one of %2", "'%1' 不是 %2 之一"};
// For text that cannot be read as a whole number, hence the quotes. The next message is for one
// that was read but does not fit, and shows it bare: "200 is outside 1-128".
inline constexpr TextPair TextNotNumber{"'%1' is not a whole number", "'%1' 不是整数"};
inline constexpr TextPair TextOutOfRange{"%1 is outside %2-%3", "%1 超出 %2-%3"};
// %3 is where the steps start, and they need not start at zero: from 15 in steps of 15, the value
// 50 is refused because 50 - 15 = 35 is no multiple of 15, while 45 fits.
inline constexpr TextPair TextNotOnStep{"%1 is not in steps of %2 (from %3)",
                                        "%1 不是从 %3 起以 %2 为步长的值"};
// %2 is a sample value in the field's own form, which shows the expected notation without
// describing it.
inline constexpr TextPair TextNotDecimal{"'%1' is not a decimal number such as %2",
                                         "'%1' 不是十进制数（如 %2）"};
// Where a number is judged by its value, as readUnits() does, zeros at the end do not count: with
// one decimal allowed, 1.500 fits and 1.55 does not.
inline constexpr TextPair TextTooManyDecimals{"'%1' has more than %2 decimals",
                                              "'%1' 的小数位多于 %2 位"};
inline constexpr TextPair TextOutsideBands{"%1 MHz is outside the bands %2", "%1 MHz 超出频段 %2"};
// A frequency needs to be a multiple of one of the two steps. 145.53100 MHz is on neither; the
// nearest that is would be 145.53125 (23285 x 6.25 kHz), 0.25 kHz away, while 145.53000 on the 5
// kHz raster is 1 kHz away.
inline constexpr TextPair TextNotOnRaster{"%1 MHz is not on the 5 kHz or 6.25 kHz raster "
                                          "(nearest %2)",
                                          "%1 MHz 不在 5 kHz 或 6.25 kHz 步进上（最近为 %2）"};
// The limit follows from the band, so it is a place to fill: a band of 134-176 MHz is 42 MHz wide,
// and an offset of 50 MHz would be refused there.
inline constexpr TextPair TextOffsetTooLarge{
    "offset %1 MHz is more than the band's width of %2 MHz", "频差 %1 MHz 大于频段宽度 %2 MHz"};
// The step is that of the receive frequency, so that receive frequency plus or minus offset stays
// on the same raster. With 6.25 kHz steps, 0.601 MHz is 96.16 steps; the nearest offset is 96
// steps, 0.600 MHz.
inline constexpr TextPair TextOffsetNotOnStep{"offset %1 MHz is not on the %2 kHz steps of the "
                                              "receive frequency (nearest %3)",
                                              "频差 %1 MHz 不在接收频率的 %2 kHz 步进上（最近为 "
                                              "%3）"};
inline constexpr TextPair TextBroadcastOutside{"%1 MHz is outside the broadcast band %2",
                                               "%1 MHz 超出收音频段 %2"};
// 87.55 MHz is 1751 steps of 50 kHz and fits; 87.52 MHz falls between 87.50 and 87.55.
inline constexpr TextPair TextBroadcastNotOnGrid{"%1 MHz is not on the 50 kHz grid",
                                                 "%1 MHz 不在 50 kHz 步进上"};
// Lists the three forms a tone can have; a DCS code is three octal digits between D and a closing
// N or I. It is for text that has none of these forms.
inline constexpr TextPair TextNotTone{"'%1' is not a tone: None, a CTCSS tone 67.0-254.1 or a "
                                      "DCS code D000N-D777I",
                                      "'%1' 不是亚音：None、67.0-254.1 的 CTCSS 或 "
                                      "D000N-D777I 的 DCS"};
// The next stage after TextNotTone: the text has the form of a tone, but the tone is not an entry
// of the list.
inline constexpr TextPair TextToneNotListed{"'%1' is not one of the tone list's entries",
                                            "'%1' 不在亚音列表中"};
inline constexpr TextPair TextValueNeeded{"a value is needed here", "此处需要一个值"};
inline constexpr TextPair TextTooLong{"'%1' is longer than %2 characters", "'%1' 超过 %2 个字符"};
// %2 is the single offending character and %3 the set that is allowed. The whole value in %1 shows
// where the character stands.
inline constexpr TextPair TextBadCharacter{"'%1' holds '%2', which is not allowed here (%3)",
                                           "'%1' 含有此处不允许的 '%2'（%3）"};
// For values with a fixed length: too short is as wrong as too long. TextTooLong above sets only
// an upper limit.
inline constexpr TextPair TextBadLength{"'%1' has %2 characters, not %3",
                                        "'%1' 有 %2 个字符，应为 %3 个"};
// The number of bytes and the sample depend on the field: raw 'FF' for a field of two bytes gives
// "raw 'FF' is not 2 hex bytes such as "FF 00"" when that sample is passed.
inline constexpr TextPair TextBadRaw{"raw '%1' is not %2 hex bytes such as \"%3\"",
                                     "raw '%1' 不是 %2 个十六进制字节（如 \"%3\"）"};
// A field may own only some bits of a byte. With the field's bits 0F, a raw byte 1C sets 10 as
// well, since 1C without 0F leaves 10; storing it would change a neighbouring value.
inline constexpr TextPair TextRawOutsideMask{"raw byte %1 sets bits outside the field's bits %2",
                                             "raw 字节 %1 设置了字段位 %2 以外的位"};
inline constexpr TextPair TextUnknownKey{"'%1' is not a key here (expected %2)",
                                         "'%1' 不是此处的键（应为 %2）"};
// %2 points to the first use and the error's own position to the second, so the user sees both and
// can decide which one to delete.
inline constexpr TextPair TextDuplicateKey{"'%1' is given twice (first on line %2)",
                                           "'%1' 给出了两次（第一次在第 %2 行）"};
inline constexpr TextPair TextBadChannel{"'%1' is not a channel number 1-128",
                                         "'%1' 不是 1-128 的信道号"};
// Separate from TextDuplicateKey because it names the channel, not the spelling: the keys 10 and
// 0x0A look different but mean the same channel.
inline constexpr TextPair TextDuplicateChannel{"channel %1 is given twice (first on line %2)",
                                               "信道 %1 给出了两次（第一次在第 %2 行）"};
// %1 is one of the TextKind fragments at the end of these messages, as in "expected a map of keys,
// found a list". The fragments bring their own article for this reason.
inline constexpr TextPair TextExpectedMap{"expected a map of keys, found %1",
                                          "应为键的映射，实际为 %1"};
// The braces and the word raw are the notation the user has to type, so they are the same in both
// strings; QString::arg leaves braces alone.
inline constexpr TextPair TextExpectedValue{"expected a value or {raw: \"...\"}, found %1",
                                            "应为一个值或 {raw: \"...\"}，实际为 %1"};
// The word "free" is likewise a value of the text, not the translated ImportFree or DiffFree of
// the windows.
inline constexpr TextPair TextExpectedChannel{"expected free or a map of channel fields, found %1",
                                              "应为 free 或信道字段的映射，实际为 %1"};
// Applies to free channels only. A programmed one already has a receive frequency that the other
// fields can join, so there a text may leave rx out.
inline constexpr TextPair TextNeedRx{"channel %1 is free; rx is needed to program it",
                                     "信道 %1 为空；需要 rx 才能设置"};
inline constexpr TextPair TextPttLocked{"'%1' cannot be set: a record with an optional signal "
                                        "sends no PTT ID (only Off)",
                                        "'%1' 无法设置：带可选信令的信道不发送 PTT ID（只能为 "
                                        "Off）"};
// For a text that does not begin with the two keys, whatever else it holds. A text that does, but
// with another version number, gets the next message, which names both the version found and the
// one that can be read.
inline constexpr TextPair TextNotFormat{"this is not a radio text: its first keys must be "
                                        "'format: %1' and 'version: %2'",
                                        "这不是电台文本：前两个键必须是 'format: %1' 和 "
                                        "'version: %2'"};
inline constexpr TextPair TextBadVersion{"version '%1' cannot be read (this program reads "
                                         "version %2)",
                                         "无法读取版本 '%1'（本程序读取版本 %2）"};
// Addresses run up to 0xFFF, so the image has 4096 bytes. An address can pass this check and still
// fail with TextPastEnd because of the length: 16 bytes from 0xFF8 would end at 0x1007.
inline constexpr TextPair TextBadAddress{"'%1' is not an image address 0x000-0xFFF",
                                         "'%1' 不是 0x000-0xFFF 的存储地址"};
inline constexpr TextPair TextBadHexBytes{"'%1' is not hex bytes such as \"FF 00\"",
                                          "'%1' 不是十六进制字节（如 \"FF 00\"）"};
inline constexpr TextPair TextPastEnd{"%1 bytes from %2 go past the end of the image",
                                      "从 %2 起的 %1 个字节超出存储区末尾"};
// Each value byte needs its mask byte, so the two counts have to be equal; both are shown because
// either can be the wrong one.
inline constexpr TextPair TextMaskLength{"value and mask have %1 and %2 bytes",
                                         "value 和 mask 分别有 %1 和 %2 个字节"};
// The same rule as TextRawOutsideMask, but the mask is one the text gives itself: value 81 with
// mask 01 claims bit 80, which the mask leaves out.
inline constexpr TextPair TextValueOutsideMask{"value byte %1 sets bits outside its mask %2",
                                               "value 字节 %1 设置了掩码 %2 以外的位"};
// A bit may be set in one place only. If a bit of a known field were accepted here too, the result
// would depend on which entry is applied last; %3 names the field that owns it.
inline constexpr TextPair TextUnmappedConflict{"bits %1 of %2 belong to %3; leave them out here",
                                               "%2 的位 %1 属于 %3；请勿在此处给出"};
// The places alternate name and value: "lower 480 is not below upper 400". Equal limits are
// refused too, as a limit is not below itself.
inline constexpr TextPair TextBandOrder{"%1 %2 is not below %3 %4", "%1 %2 不低于 %3 %4"};
// The errors dialog picks the form with the number of errors left out and adds it as the last row
// of its list.
inline constexpr CountText TextMoreErrors{{"... and %1 more error", "……另有 %1 个错误"},
                                          {"... and %1 more errors", "……另有 %1 个错误"}};
// %2 is the file's size and %3 the limit, both in bytes, so the user can see how far off the file
// is.
inline constexpr TextPair TextTooLarge{"%1 is too large for a radio text (%2 bytes; at most %3)",
                                       "%1 过大，不是电台文本（%2 字节；最多 %3）"};
inline constexpr TextPair TextNotUtf8{"not UTF-8 text (byte %1)", "不是 UTF-8 文本（第 %1 字节）"};
inline constexpr TextPair TextNotYaml{"not YAML: %1", "不是 YAML：%1"};
// The limit is a count of levels of any kind together: a list inside a map inside brackets is
// three.
inline constexpr TextPair TextTooDeep{"nested too deeply: more than %1 levels of maps, lists or "
                                      "brackets",
                                      "嵌套过深：超过 %1 层映射、列表或括号"};
// YAML forbids tabs in indentation, and an editor shows them like spaces, so the generic
// TextNotYaml would leave the user looking at a line that seems right.
inline constexpr TextPair TextTabIndent{"a tab in the indentation: YAML indents with spaces only",
                                        "缩进中有制表符：YAML 只能用空格缩进"};
inline constexpr TextPair TextOpenQuote{"the quoted value is not closed before the end of the text",
                                        "引号中的值直到文本末尾都未闭合"};
// A YAML stream may hold several documents divided by "---". Reading only the first would silently
// drop the rest, so the second one is reported where it starts.
inline constexpr TextPair TextSecondDocument{"a second document starts here; a radio text is one "
                                             "document",
                                             "此处开始第二个文档；电台文本只能有一个文档"};
// Matches a TagProblem whose known flag is false. If the flag is true, the tag is a core one but
// its text does not fit, and the next message applies: "'x' is not a value of !!int".
inline constexpr TextPair TextUnknownTag{"tag %1 is not one of !!null, !!bool, !!int, !!float, "
                                         "!!str",
                                         "标记 %1 不是 !!null、!!bool、!!int、!!float、!!str 之一"};
inline constexpr TextPair TextNotOfTag{"'%1' is not a value of %2", "'%1' 不是 %2 的值"};
inline constexpr TextPair TextCannotRead{"cannot read %1: %2", "无法读取 %1：%2"};
// Four fragments for the "found" place of the TextExpected messages. TextKindNothing covers a key
// with no value after it.
inline constexpr TextPair TextKindMap{"a map", "映射"};
inline constexpr TextPair TextKindList{"a list", "列表"};
inline constexpr TextPair TextKindValue{"a value", "值"};
inline constexpr TextPair TextKindNothing{"nothing", "空"};

// The window's commands of the text form.
inline constexpr TextPair TextFilter{"Radio texts (*.yaml *.yml)", "电台文本 (*.yaml *.yml)"};
// Also the title of the errors dialog, so a refused import and the command it came from show the
// same words.
inline constexpr TextPair TextImportTitle{"Import Text", "导入文本"};
// %2 and %3 are counted phrases, as CountFields and CountChannels give them: "3 fields and 1
// channel changed". The Chinese has no space after %2 because that phrase ends in a Chinese word.
inline constexpr TextPair TextImported{"%1 imported: %2 and %3 changed.",
                                       "已导入 %1：更改了 %2和 %3。"};
inline constexpr CountText CountFields{{"%1 field", "%1 个字段"}, {"%1 fields", "%1 个字段"}};
inline constexpr CountText CountChannels{{"%1 channel", "%1 个信道"}, {"%1 channels", "%1 个信道"}};
// Used above the list of errors with the bare file name. It promises that an import is all or
// nothing: one error is enough to leave the open data as it was.
inline constexpr TextPair TextNotImported{"%1 was not imported; nothing was changed.",
                                          "%1 未导入，没有任何更改。"};
// Describes the rows below it, which start with a position such as 12:5 or with "-" for an error
// that belongs to no line.
inline constexpr TextPair TextErrorsHeader{"Line:Column  What was expected", "行:列  应为"};
inline constexpr TextPair TextUndoLabel{"Import of %1", "导入 %1"};
inline constexpr TextPair UndoImageRefused{"%1 cannot be undone any more: the data it changed "
                                           "has been changed again since.",
                                           "无法再撤销 %1：它更改的数据此后又被更改了。"};

// ---- Programming several radios, verifying a write ----------------------------
inline constexpr TextPair FleetDtmfId{"DTMF ID", "DTMF ID"};
inline constexpr TextPair FleetFiveToneId{"5-Tone ID", "五音 ID"};
inline constexpr TextPair FleetMskId{"MSK ID", "MSK ID"};
inline constexpr TextPair FleetBot{"PTT-ID BOT", "PTT-ID 发射开始"};
inline constexpr TextPair FleetEot{"PTT-ID EOT", "PTT-ID 发射结束"};
inline constexpr TextPair FleetPowerOnMessage{"Power-on message", "开机信息"};
// Joins a column's caption, the value given and one of the rule fragments below: "DTMF ID 12: 3 to
// 8 keys of 0-9, A-D, *, #".
inline constexpr TextPair FleetBadValue{"%1 %2: %3", "%1 %2：%3"};
inline constexpr TextPair FleetDtmfIdRule{"3 to 8 keys of 0-9, A-D, *, #",
                                          "应为 3 到 8 个按键 0-9、A-D、*、#"};
inline constexpr TextPair FleetFiveToneIdRule{"up to 5 digits of 0-9, A-F", "最多 5 位 0-9、A-F"};
inline constexpr TextPair FleetMskIdRule{"up to 4 characters of 0-9, A-F",
                                         "最多 4 个字符 0-9、A-F"};
// The codes sent as PTT ID have a rule for each signalling type, so the type has to be known
// before the code can be checked. "12" is fine for MSK, too short for DTMF and wrong for 5-Tone,
// which needs exactly five digits. Each text names the type, since the same value may pass in
// another image.
inline constexpr TextPair FleetMskCodeRule{"up to 6 characters (the PTT-ID type is MSK)",
                                           "最多 6 个字符（PTT-ID 类型为 MSK）"};
inline constexpr TextPair FleetDtmfCodeRule{"3 to 8 digits of 0-9, A-F (the PTT-ID type is DTMF)",
                                            "应为 3 到 8 位 0-9、A-F（PTT-ID 类型为 DTMF）"};
inline constexpr TextPair FleetFiveToneCodeRule{
    "exactly 5 digits of 0-9, A-F (the PTT-ID type is 5-Tone)",
    "应为 5 位 0-9、A-F（PTT-ID 类型为五音）"};
// Lower-case letters are not in the set.
inline constexpr TextPair FleetMessageRule{"up to 6 characters of space, *, +, -, 0-9, A-Z",
                                           "最多 6 个字符：空格、*、+、-、0-9、A-Z"};
inline constexpr TextPair FleetNoRadios{"No radio to program: the list is empty.",
                                        "没有要写入的电台：列表为空。"};
inline constexpr TextPair FleetTooManyRadios{"%1 radios: at most %2 can be programmed at once.",
                                             "%1 台电台：一次最多只能写入 %2 台。"};
inline constexpr TextPair FleetRadioAtLine{"line %1 (%2)", "第 %1 行（%2）"};
inline constexpr TextPair FleetRadioAtRow{"radio %1 (%2)", "电台 %1（%2）"};
inline constexpr TextPair FleetRadioProblem{"%1: %2", "%1：%2"};
inline constexpr TextPair FleetNoPort{"no port", "没有端口"};
inline constexpr TextPair FleetUnclosedQuote{"a quoted cell opens here and is never closed",
                                             "此处开始的引号单元格没有闭合"};
inline constexpr TextPair FleetPortTwice{"the port is already given for %1", "该端口已用于 %1"};
inline constexpr TextPair FleetFileTooLarge{"the file is larger than %1 KB", "文件大于 %1 KB"};
// The seven column names are what the file has to contain, so they are the same in both strings. A
// new column has to be added to the list in each.
inline constexpr TextPair FleetUnknownColumn{
    "the heading names an unknown column %1 (known: port, dtmf_id, fivetone_id, msk_id, bot, "
    "eot, power_on_message)",
    "标题行含有未知的列 %1（可用：port、dtmf_id、fivetone_id、msk_id、bot、eot、"
    "power_on_message）"};
inline constexpr TextPair FleetColumnTwice{"the heading names the column %1 twice",
                                           "标题行两次给出列 %1"};
// Only surplus cells are named here: with a heading of three columns, a fourth cell has no column
// to go to.
inline constexpr TextPair FleetTooManyCells{"%1 cells, but the heading names %2 columns",
                                            "有 %1 个单元格，但标题行只有 %2 列"};
// Filling counts upwards from the number at the end of the start value, so a value such as "AB"
// gives it nothing to count.
inline constexpr TextPair FleetStepNoDigits{"The start value %1 does not end in a number.",
                                            "起始值 %1 不是以数字结尾。"};
// A step of 0 would give every radio the same value.
inline constexpr TextPair FleetStepBelowOne{"The step must be 1 or more.", "步长必须为 1 或更大。"};
// ---- Comparison of two images ---------------------------------------------------
// Where a difference lies, for the captions the windows do not show.
inline constexpr TextPair DiffChannel{"Channel %1", "信道 %1"};
inline constexpr TextPair DiffModelText{"Model text", "机型文字"};
inline constexpr TextPair DiffLower{"lower limit", "下限"};
inline constexpr TextPair DiffUpper{"upper limit", "上限"};
inline constexpr TextPair DiffPin{"Power-on PIN", "开机密码"};
inline constexpr TextPair DiffTone{"Tone %1 (Hz)", "音调 %1 (Hz)"};
inline constexpr TextPair DiffMessageText{"Message", "信息"};
inline constexpr TextPair DiffChannelMaps{"Channel maps", "信道映射"};
inline constexpr TextPair DiffCtcssTable{"CTCSS table", "CTCSS 表"};
inline constexpr TextPair DiffDcsTable{"DCS table", "DCS 表"};
inline constexpr TextPair DiffUnused{"Unused space", "未使用区域"};
inline constexpr TextPair DiffBytes{"Bytes no editor shows", "编辑器不显示的字节"};
// A heading for differences that a write leaves in place; without it the user would expect them to
// be gone after writing.
inline constexpr TextPair DiffNotWritten{"Not written to the radio (the calibration block):",
                                         "不写入电台（校准数据块）："};
// Reads with three counted phrases: "Differences: 2 channels, 5 other fields, 1 byte no editor
// shows." "Other" means fields that are not part of a channel, so no field is counted under two
// heads.
inline constexpr TextPair DiffSummary{"Differences: %1, %2, %3.", "差异：%1，%2，%3。"};
inline constexpr CountText CountOtherFields{{"%1 other field", "%1 个其他字段"},
                                            {"%1 other fields", "%1 个其他字段"}};
inline constexpr CountText CountUnshownBytes{
    {"%1 byte no editor shows", "%1 个编辑器不显示的字节"},
    {"%1 bytes no editor shows", "%1 个编辑器不显示的字节"}};
inline constexpr TextPair DiffNone{"No differences.", "没有差异。"};
inline constexpr TextPair DiffFree{"free", "空闲"};
inline constexpr TextPair DiffProgrammed{"programmed", "已编程"};
// The compare view and its commands.
inline constexpr TextPair CompareTitle{"Compare", "比较"};
inline constexpr TextPair CompareField{"Field", "字段"};
inline constexpr TextPair CompareKey{"Key", "键"};
inline constexpr TextPair CompareAddress{"Address", "地址"};
inline constexpr TextPair CompareArea{"Area", "区域"};
inline constexpr TextPair CompareShowBytes{"Show &bytes", "显示字节(&B)"};
inline constexpr TextPair CompareCopy{"Copy &All", "全部复制(&A)"};
// The Chinese says "current data", not "image"; CompareFileIntro and CompareRadioIntro use the
// same words for it, and all three should be changed together.
inline constexpr TextPair CompareOpenImage{"Open image", "当前数据"};
inline constexpr TextPair CompareRadio{"Radio", "电台"};
inline constexpr TextPair CompareFileIntro{"What %1 holds differently from the open image.",
                                           "%1 与当前数据的不同之处。"};
// The range stops at 0xFBF although image addresses go up to 0xFFF: the last 64 bytes,
// 0xFC0-0xFFF, are not changed by a write and so are no part of this comparison.
inline constexpr TextPair CompareRadioIntro{
    "What writing the open image to the radio would change (0x000-0xFBF). The open image "
    "is not changed.",
    "把当前数据写入电台将改变的内容（0x000-0xFBF）。当前数据不会被改变。"};

// The last percent sign is an ordinary character, since QString::arg takes only a % followed by a
// number as a place: 42 gives "42%".
inline constexpr TextPair VerifyingStatus{"Reading back to verify!   %1%", "正在读回校验！   %1%"};
inline constexpr TextPair WriteVerified{
    "Writing completed and verified: the radio holds every block as written.",
    "成功写完并已校验：电台中的每个数据块都与写入的一致。"};
// A definite failure: the read back worked and showed other data at %1. With VerifyReadFailed,
// below, the read itself failed, and what the radio holds remains unknown.
inline constexpr TextPair VerifyNotLanded{
    "Verify failed: the radio did not keep what was written to %1.",
    "校验失败：电台没有保存写入 %1 的数据。"};
inline constexpr TextPair VerifyReadFailed{
    "The write could not be verified: reading it back failed. %1", "写入无法校验：读回失败。%1"};
// Stopping the read back does not undo the write, so this speaks only of the missing check.
// WrittenNotVerified adds that the whole file is in the radio.
inline constexpr TextPair VerifyStopped{"The read back was stopped: the write is not verified.",
                                        "读回已停止：写入未经校验。"};
inline constexpr TextPair WrittenNotVerified{
    "The write completed: the radio holds the whole file, but it was not verified.",
    "写入已完成：电台中存有整个文件，但未经校验。"};
// Joins the items of a list, such as several addresses in one message. Chinese uses its own
// enumeration mark, which takes no space after it.
inline constexpr TextPair ListSeparator{", ", "、"};

// Kept apart from FleetRadioWritten so that a radio whose data was not read back is never reported
// as verified.
inline constexpr TextPair FleetRadioVerified{"%1: written and verified.", "%1：已写入并校验。"};
inline constexpr TextPair FleetRadioWritten{"%1: written.", "%1：已写入。"};
/// Chosen by the number of radios (%2).
inline constexpr CountText FleetSummary{{"%1 of %2 radio written.", "%2 台电台中已写入 %1 台。"},
                                        {"%1 of %2 radios written.", "%2 台电台中已写入 %1 台。"}};

inline constexpr TextPair FleetTitle{"Program Several Radios", "多台电台写频"};
inline constexpr TextPair FleetProgress{"Progress", "进度"};
inline constexpr TextPair FleetResult{"Result", "结果"};
inline constexpr TextPair FleetVerify{"Verify", "校验"};
// The buttons and the check box of this window use A, R, L, S, I, B, V and W in both languages; a
// further control needs another letter.
inline constexpr TextPair FleetAddRadio{"&Add Radio", "添加电台(&A)"};
inline constexpr TextPair FleetRemoveRadio{"&Remove Radio", "删除电台(&R)"};
inline constexpr TextPair FleetLoadList{"&Load List...", "载入列表(&L)..."};
inline constexpr TextPair FleetSaveList{"&Save List...", "保存列表(&S)..."};
inline constexpr TextPair FleetFillCaption{"Fill", "填充"};
inline constexpr TextPair FleetFillFrom{"from", "起始值"};
inline constexpr TextPair FleetFillStep{"step", "步长"};
inline constexpr TextPair FleetFill{"F&ill", "填充(&I)"};
inline constexpr TextPair FleetLogCaption{"Log file", "日志文件"};
inline constexpr TextPair FleetBrowse{"&Browse...", "浏览(&B)..."};
inline constexpr TextPair VerifyAfterWrite{"&Verify after Write", "写入后校验(&V)"};
inline constexpr TextPair FleetWriteAll{"&Write All", "全部写入(&W)"};
// The states from here to FleetReadBackFailed stand in the table's narrow cells, so they are
// single words or short phrases. FleetDone and FleetVerified differ: the second says that the data
// was also read back and compared.
inline constexpr TextPair FleetWaiting{"Waiting", "等待"};
inline constexpr TextPair FleetWriting{"Writing", "正在写入"};
inline constexpr TextPair FleetVerifying{"Verifying", "正在校验"};
inline constexpr TextPair FleetDone{"Done", "完成"};
inline constexpr TextPair FleetFailed{"Failed", "失败"};
inline constexpr TextPair FleetVerified{"Verified", "已校验"};
inline constexpr TextPair FleetDidNotLand{"Did not land: %1", "未写入：%1"};
inline constexpr TextPair FleetReadBackFailed{"Read back failed", "读回失败"};
// Two semicolons separate the filters of a Qt file dialog, and the first is the one offered at the
// start. Both strings need the same separators and patterns.
inline constexpr TextPair FleetListFilter{"Radio lists (*.csv);;All files (*)",
                                          "电台列表 (*.csv);;所有文件 (*)"};
inline constexpr TextPair FleetLogFilter{"Fleet logs (*.csv);;All files (*)",
                                         "写频日志 (*.csv);;所有文件 (*)"};
// The problems go on lines of their own below the sentence, one to a line, and a long list can end
// with FleetMoreProblems. The check comes before the first write, so "no radio was written" holds
// for the whole list.
inline constexpr TextPair FleetRefused{"No radio was written; the list cannot be programmed:\n%1",
                                       "没有写入任何电台；此列表无法写入：\n%1"};
inline constexpr TextPair FleetMoreProblems{"... and %1 more", "……另有 %1 项"};
// A list with problems is still loaded, so that it can be corrected in the table; only programming
// is held back. %1 is the sentence that comes before the notice and %2 the list of problems.
inline constexpr TextPair FleetListProblems{
    "%1\nThe list is loaded; it cannot be programmed until these are put right:\n%2",
    "%1\n列表已载入；以下问题改正之前无法写入：\n%2"};

// ---- Names and descriptions read by screen readers -----------------------------
// Controls whose label does not name them, tables, and the states of cells.
inline constexpr TextPair AccChannelTable{"Channels", "信道"};
inline constexpr TextPair AccVfoTable{"VFO A and VFO B", "全频信道 A 和 B"};
inline constexpr TextPair AccCallTable{"Call channel", "呼叫信道"};
// A state that sighted users see from a cell's look; a screen reader needs it as a word.
inline constexpr TextPair AccLocked{"locked", "已锁定"};
inline constexpr TextPair AccFreeChannel{"free channel", "空闲信道"};
inline constexpr TextPair AccCellEditor{"Cell value", "单元格的值"};
inline constexpr TextPair AccNavigation{"Editors", "编辑窗口"};
inline constexpr TextPair AccImportTaken{"Channels taken", "导入的信道"};
inline constexpr TextPair AccImportSkipped{"Lines skipped", "跳过的行"};
inline constexpr TextPair AccFleetTable{"Radios", "电台"};
inline constexpr TextPair AccFleetRow{"Radio %1", "电台 %1"};
inline constexpr TextPair AccProgress{"Progress", "进度"};
// What each check box stores or does, read after its name.
inline constexpr TextPair AccDisplayPtt{
    "Stored in the radio: it shows the PTT ID of a station it hears",
    "写入对讲机：显示所收到电台的 PTT ID"};
inline constexpr TextPair AccPttCancelSq{
    "Stored in the radio: pressing PTT switches the coded squelch off",
    "写入对讲机：按下 PTT 时取消编码静噪"};
inline constexpr TextPair AccSideTone{"Stored in the radio: it plays the DTMF tones it sends",
                                      "写入对讲机：发送 DTMF 时播放侧音"};
inline constexpr TextPair AccRogerTone{
    "Stored in the radio: a tone at the end of each transmission",
    "写入对讲机：每次发射结束时发出提示音"};
inline constexpr TextPair AccMskReverse{"Stored in the radio: MSK is sent with its coding inverted",
                                        "写入对讲机：MSK 以反向编码发送"};
// Ticked means that the transmitter is blocked, the reverse of what a user may expect of a check
// box, so the text also says what clearing it does. AccRxStun does the same for the receiver.
inline constexpr TextPair AccTxStun{
    "Stored in the radio: its transmitter is stunned; clear it to let the radio transmit again",
    "写入对讲机：发射已被遥毙；取消勾选即可恢复发射"};
inline constexpr TextPair AccRxStun{
    "Stored in the radio: its receiver is stunned; clear it to let the radio receive again",
    "写入对讲机：接收已被遥毙；取消勾选即可恢复接收"};
inline constexpr TextPair AccImportFreeOnly{"The import changes no programmed channel",
                                            "导入不改变任何已编程的信道"};
// Explains ImportShift by example, because its caption alone does not say in which direction the
// numbers move.
inline constexpr TextPair AccImportShift{"A row numbered 0 goes to channel 1, 1 to 2, and so on",
                                         "编号为 0 的行写入信道 1，1 写入 2，依此类推"};
inline constexpr TextPair AccCompareBytes{"Lists the differing bytes instead of the fields",
                                          "列出不同的字节，而不是字段"};
// Belongs to the VerifyAfterWrite check box and tells what its short caption leaves out: the check
// reads the radio again, so each radio takes longer.
inline constexpr TextPair AccVerifyAfterWrite{
    "Each radio is read back after its write and every block compared",
    "每台电台写入后读回，并比较每个数据块"};
// A spin box's range (%3: its unit, or nothing) and a text field's longest text.
inline constexpr TextPair AccRange{"from %1 to %2 %3", "%1 到 %2 %3"};
// %1 is the longest text that the field accepts, which a user who cannot see the field would
// otherwise notice only when typing stops having an effect.
inline constexpr TextPair AccLongest{"up to %1 characters", "最多 %1 个字符"};

} // namespace zr::Tr
