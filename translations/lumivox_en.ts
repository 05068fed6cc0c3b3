<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NameTables</name>
    <message>
        <source>Static</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move To Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move To Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move To Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move To Bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snowing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bubble</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Fall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Laser Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Laser Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Laser Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Curtain Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Curtain Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Curtain Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Curtain Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right Of Arab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDinterlaced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Random</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move To Right </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move To Top </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cover From Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cover From Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cover From Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal shutter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Block by Block</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical shutter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LRClose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LROpen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDClose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDOpen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal cross</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 Pixels Of Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 Pixels Of Gre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 Pixels Of Yel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Pixel Of Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Pixel Of Gre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Pixel Of Yel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flashing Of Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flashing Of Gre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flashing Of Yel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One Red Line Rol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One Gre  Line Rol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One Yel   Line Rol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Two Red Lines Rol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Two Gre  Lines Rol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Two Yel   Lines Rol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>15(Fast)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>serial port %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>serial port %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This page cannot hold more text: its rich text would take more than %1 bytes, the most a page can store. The last change was not made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was damaged when it was opened; only part of it could be read.
Saving over it replaces the damaged file with what was read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the damaged file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your changes will be lost if you don&apos;t save them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keeping the program&apos;s leaves the card as it is; Hardware &gt; Send writes the program&apos;s values into it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the card&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the program&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was changed by another program since Lumivox read or saved it.
Saving over it would lose those changes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reload</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAudioFrame</name>
    <message>
        <source>Speakers：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warn：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TBitmapFrame</name>
    <message>
        <source>Pictures (*.jpg *.jpeg *.bmp *.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCounterFrame</name>
    <message>
        <source>9 days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>99 days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>999 days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>9999 days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCreateTableDlg</name>
    <message>
        <source>New Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Col</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SheetWidth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SheetHeigth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDevicePropertyFrame</name>
    <message>
        <source>Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong access code: the hardware settings stay closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TYPE : Unkown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zone Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TYPE : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
Size: %2 x %3
Link: %4
Zones: %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial port %1, %2 baud
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2 baud</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDeviceWellFrame</name>
    <message>
        <source>Device Well......</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TEditToolFrame</name>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>红色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>绿色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>黄色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Justify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RVF 文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本 文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTF  文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>插入分页符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除分页符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建表格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>边框设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>边框颜色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>红</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>绿</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>黄</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>插入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上方插入行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下方插入行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左边插入列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>右边插入列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合并表格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拆分表格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>垂直拆分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>水平拆分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>撤销</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重做</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>剪切</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>列数:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>行数:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TEditorButtons</name>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TGifFrame</name>
    <message>
        <source>%1 could not be read as a GIF file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GIF (*.gif)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load（*.gif）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TInputPasswordForm</name>
    <message>
        <source>PassWord</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TItemEditorBase</name>
    <message>
        <source>It is a pipe, device or socket, not a file; nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be written.
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TLightForm</name>
    <message>
        <source>%1: the card&apos;s brightness is %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: brightness %2 sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot connect control card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Current Brightness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send msg success</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TLinkEditor</name>
    <message>
        <source>Serial port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>host name, IPv4 or IPv6 address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask the card at this link for its version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: (not on this machine)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a host name or an IPv4 or IPv6 address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 answered: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No answer from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No answer from %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The window will be in 中文 from the next start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The window will be in English from the next start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a Lumivox program file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open the program file %1.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program file %1 is damaged: only part of it could be read.
%2

It will not be saved over without asking you first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save the program file %1.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program was not saved. Close Lumivox anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No recovery copy: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an untitled program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lumivox was not closed normally. Changes to %1 that were not saved are kept in a recovery copy of %2.

Restore them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recovery copy %1 cannot be read.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The medium may be full or was removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder does not exist or cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the file %1.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: written to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>two colours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>full colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>colour mode %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no zones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 zones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The card at %1 reports %2; panel %3 is %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export SD card format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History file...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add text page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add RTL page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add bitmap page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add timer page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add clock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete current item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send all item to current panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop current item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zone Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware upgrade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simulated controller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Return</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tempe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gif</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U-Flash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上移</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下移</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FreeSpace:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你的分区卡未设置分区,点击&apos;是&apos;设置分区.点击&apos;否&apos;设置为不分区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是否现在分区?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version :V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是否清除所有内容?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>save ok。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FreeSpace: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NoFreeSpace.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This play can&apos;t display in 8 pixels heigth panel。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是否执行删除?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMorePropertyForm</name>
    <message>
        <source>More properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Black</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>White</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear the panel before showing the page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every day (no date window)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All day (no time window)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash cycle:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loops:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop time:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPanelMoreForm</name>
    <message>
        <source>width %1 sent as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>height %1 sent as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 (the card counts in steps of 8 pixels)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: hardware parameters sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot connect control card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Static</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Pola:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OE Pola:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RG Exch:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mirror:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAM：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Success To Read Parameter!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fail To Read Parameter!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send msg success</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>15(Fast)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPartitionForm</name>
    <message>
        <source>Zone Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Partition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The panel size does not support this type of division</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPartitionFrame</name>
    <message>
        <source>分区页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Area:%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPowerForm</name>
    <message>
        <source>%1: power schedule sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: power schedule read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot connect control card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Sleep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wake up:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sleep:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send msg success</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPreviewFrame</name>
    <message>
        <source>Fit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview Display Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total:%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TProgramTree</name>
    <message>
        <source>分区:%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TRTFFrame</name>
    <message>
        <source>%1 is not a rich-text (RTF) file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rich text (*.rtf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal   </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Splite:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TRtfEdit</name>
    <message>
        <source>撤销</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重做</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>剪切</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全选</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSDCardForm</name>
    <message>
        <source>Choose folder...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose U Flash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose U Flash:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TScanPictures</name>
    <message>
        <source>1/16  16.0  1 data = 16 rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/8  8.0  1 data = 8 rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/8  8.1  fold up, 16 rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/8  8.2  fold down, 16 rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/4  4.1  fold up, 16 rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/4  4.2  fold down, 16 rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/4  4.3  fold up, 8 rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/4  4.4  fold down, 8 rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1  (no wiring drawn)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSearchForm</name>
    <message>
        <source>host name, IPv4 or IPv6 address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type an address and a port from 1 to 65535</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ports:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Net Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No serial ports found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSendMsgPropertyFrame</name>
    <message>
        <source>More...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effect:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stay:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Border:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSharedMessages</name>
    <message>
        <source>Unknown error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send msg success</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send msg fail.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send msg fail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot connect control card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the palys is over.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>save ok。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Found Card！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Found Panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Net Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find....</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSimulatedController</name>
    <message>
        <source>No controller answered. Start a simulated controller to try Lumivox without a sign?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simulated controller: send to a virtual sign instead of a controller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The simulated controller could not start.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The simulated controller did not answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Virtual sign - %1 - simulated controller on %2:%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simulated controller</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSndProgressForm</name>
    <message>
        <source>Send Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Progress:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTableFrame</name>
    <message>
        <source>%1 is not a table document of this program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal   </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Splite:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2; the page was not changed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTemperatureFrame</name>
    <message>
        <source>Format:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description: {W} {S} to represent temperature, humidity; only 30 card support this function.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip: only the sensor to the correct installation,this function is available.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTemplateEditorBase</name>
    <message>
        <source>Text cut at %1 characters, the most a page&apos;s format holds: %2 characters were left out.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTextFrame</name>
    <message>
        <source>Text cut at %1 characters, the most a text page holds: %2 characters were left out.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTimerFrame</name>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
