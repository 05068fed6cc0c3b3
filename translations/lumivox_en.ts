<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NameTables</name>
    <message>
        <source>Static</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>Move To Left</source>
        <translation>Move To Left</translation>
    </message>
    <message>
        <source>Move To Right</source>
        <translation>Move To Right</translation>
    </message>
    <message>
        <source>Move To Top</source>
        <translation>Move To Top</translation>
    </message>
    <message>
        <source>Move To Bottom</source>
        <translation>Move To Bottom</translation>
    </message>
    <message>
        <source>Snowing</source>
        <translation>Snowing</translation>
    </message>
    <message>
        <source>Bubble</source>
        <translation>Bubble</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>The Fall</source>
        <translation>Fall</translation>
    </message>
    <message>
        <source>Laser Up</source>
        <translation>Laser Up</translation>
    </message>
    <message>
        <source>Laser Down</source>
        <translation>Laser Down</translation>
    </message>
    <message>
        <source>Laser Right</source>
        <translation>Laser Right</translation>
    </message>
    <message>
        <source>Curtain Close</source>
        <translation>Curtain Close</translation>
    </message>
    <message>
        <source>Curtain Open</source>
        <translation>Curtain Open</translation>
    </message>
    <message>
        <source>Curtain Left</source>
        <translation>Curtain Left</translation>
    </message>
    <message>
        <source>Curtain Right</source>
        <translation>Curtain Right</translation>
    </message>
    <message>
        <source>Right Of Arab</source>
        <translation>Right to left (Arabic)</translation>
    </message>
    <message>
        <source>UDinterlaced</source>
        <translation>Up/down interlaced</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>Blink</source>
        <translation>Blink</translation>
    </message>
    <message>
        <source>Move To Right </source>
        <translation>Move To Right</translation>
    </message>
    <message>
        <source>Move To Top </source>
        <translation>Move To Top</translation>
    </message>
    <message>
        <source>Cover From Left</source>
        <translation>Cover From Left</translation>
    </message>
    <message>
        <source>Cover From Top</source>
        <translation>Cover From Top</translation>
    </message>
    <message>
        <source>Cover From Right</source>
        <translation>Cover From Right</translation>
    </message>
    <message>
        <source>Horizontal shutter</source>
        <translation>Horizontal shutter</translation>
    </message>
    <message>
        <source>Block by Block</source>
        <translation>Block by Block</translation>
    </message>
    <message>
        <source>Vertical shutter</source>
        <translation>Vertical shutter</translation>
    </message>
    <message>
        <source>LRClose</source>
        <translation>Close left-right</translation>
    </message>
    <message>
        <source>LROpen</source>
        <translation>Open left-right</translation>
    </message>
    <message>
        <source>UDClose</source>
        <translation>Close up-down</translation>
    </message>
    <message>
        <source>UDOpen</source>
        <translation>Open up-down</translation>
    </message>
    <message>
        <source>Horizontal cross</source>
        <translation>Horizontal cross</translation>
    </message>
    <message>
        <source>No</source>
        <translation>None</translation>
    </message>
    <message>
        <source>4 Pixels Of Red</source>
        <translation>4 Pixels Of Red</translation>
    </message>
    <message>
        <source>4 Pixels Of Gre</source>
        <translation>4 Pixels Of Green</translation>
    </message>
    <message>
        <source>4 Pixels Of Yel</source>
        <translation>4 Pixels Of Yellow</translation>
    </message>
    <message>
        <source>1 Pixel Of Red</source>
        <translation>1 Pixel Of Red</translation>
    </message>
    <message>
        <source>1 Pixel Of Gre</source>
        <translation>1 Pixel Of Green</translation>
    </message>
    <message>
        <source>1 Pixel Of Yel</source>
        <translation>1 Pixel Of Yellow</translation>
    </message>
    <message>
        <source>Flashing Of Red</source>
        <translation>Flashing Red</translation>
    </message>
    <message>
        <source>Flashing Of Gre</source>
        <translation>Flashing Green</translation>
    </message>
    <message>
        <source>Flashing Of Yel</source>
        <translation>Flashing Yellow</translation>
    </message>
    <message>
        <source>One Red Line Rol</source>
        <translation>One Red Line Rolling</translation>
    </message>
    <message>
        <source>One Gre  Line Rol</source>
        <translation>One Green Line Rolling</translation>
    </message>
    <message>
        <source>One Yel   Line Rol</source>
        <translation>One Yellow Line Rolling</translation>
    </message>
    <message>
        <source>Two Red Lines Rol</source>
        <translation>Two Red Lines Rolling</translation>
    </message>
    <message>
        <source>Two Gre  Lines Rol</source>
        <translation>Two Green Lines Rolling</translation>
    </message>
    <message>
        <source>Two Yel   Lines Rol</source>
        <translation>Two Yellow Lines Rolling</translation>
    </message>
    <message>
        <source>15(Fast)</source>
        <translation>15 (fast)</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>16.0:No warp,1 data = 16 row.(16-P16)</source>
        <translation>16.0: not folded, 1 data line = 16 rows (16-P16)</translation>
    </message>
    <message>
        <source>8.0:No warp, 1 data = 8 row.(08-P08)</source>
        <translation>8.0: not folded, 1 data line = 8 rows (08-P08)</translation>
    </message>
    <message>
        <source>8.1:warp to up,1 data = 16 row(08-P16-08)</source>
        <translation>8.1: folded up, 1 data line = 16 rows (08-P16-08)</translation>
    </message>
    <message>
        <source>8.2:warp to down,1 data = 16 row.(08-P16-08)</source>
        <translation>8.2: folded down, 1 data line = 16 rows (08-P16-08)</translation>
    </message>
    <message>
        <source>4.0:Reserved</source>
        <translation>4.0: reserved</translation>
    </message>
    <message>
        <source>4.1:warp to up,1 data = 16 row.(04-P16-08)</source>
        <translation>4.1: folded up, 1 data line = 16 rows (04-P16-08)</translation>
    </message>
    <message>
        <source>4.2:warp to down,1 data = 16 row.(04-P16-08)</source>
        <translation>4.2: folded down, 1 data line = 16 rows (04-P16-08)</translation>
    </message>
    <message>
        <source>4.3:warp to up,1 data = 8 row.(04-P08-08)</source>
        <translation>4.3: folded up, 1 data line = 8 rows (04-P08-08)</translation>
    </message>
    <message>
        <source>4.4:warp to down,1 data = 8 row.(04-P08-08)</source>
        <translation>4.4: folded down, 1 data line = 8 rows (04-P08-08)</translation>
    </message>
    <message>
        <source>4.5:</source>
        <translation>4.5:</translation>
    </message>
    <message>
        <source>4.6:</source>
        <translation>4.6:</translation>
    </message>
    <message>
        <source>4.7:</source>
        <translation>4.7:</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>serial port %1</source>
        <translation>serial port %1</translation>
    </message>
    <message>
        <source>serial port %1 (%2)</source>
        <translation>serial port %1 (%2)</translation>
    </message>
    <message>
        <source>This page cannot hold more text: its rich text would take more than %1 bytes, the most a page can store. The last change was not made.</source>
        <translation>This page cannot hold more text: its rich text would take more than %1 bytes, the most a page can store. The last change was not made.</translation>
    </message>
    <message>
        <source>%1 was damaged when it was opened; only part of it could be read.
Saving over it replaces the damaged file with what was read.</source>
        <translation>%1 was damaged when it was opened; only part of it could be read.
Saving over it replaces the damaged file with what was read.</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>Keep the damaged file</source>
        <translation>Keep the damaged file</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>Save changes to %1?</translation>
    </message>
    <message>
        <source>Your changes will be lost if you don&apos;t save them.</source>
        <translation>Your changes will be lost if you don&apos;t save them.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Keeping the program&apos;s leaves the card as it is; Hardware &gt; Send writes the program&apos;s values into it.</source>
        <translation>Keeping the program&apos;s leaves the card as it is; Hardware &gt; Send writes the program&apos;s values into it.</translation>
    </message>
    <message>
        <source>Use the card&apos;s</source>
        <translation>Use the card&apos;s</translation>
    </message>
    <message>
        <source>Keep the program&apos;s</source>
        <translation>Keep the program&apos;s</translation>
    </message>
    <message>
        <source>%1 was changed by another program since Lumivox read or saved it.
Saving over it would lose those changes.</source>
        <translation>%1 was changed by another program since Lumivox read or saved it.
Saving over it would lose those changes.</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Later</translation>
    </message>
</context>
<context>
    <name>TAudioFrame</name>
    <message>
        <source>Speakers：</source>
        <translation>Speaker:</translation>
    </message>
    <message>
        <source>Speed：</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Tone：</source>
        <translation>Tone:</translation>
    </message>
    <message>
        <source>Volume：</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <source>Warn：</source>
        <translation>Warning:</translation>
    </message>
    <message>
        <source>Font：</source>
        <translation>Font size:</translation>
    </message>
</context>
<context>
    <name>TBitmapFrame</name>
    <message>
        <source>Pictures (*.jpg *.jpeg *.bmp *.png)</source>
        <translation>Pictures (*.jpg *.jpeg *.bmp *.png)</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>&amp;Load</translation>
    </message>
    <message>
        <source>Stretch over the zone</source>
        <translation>Stretch over the zone</translation>
    </message>
    <message>
        <source>Fit, keep proportions</source>
        <translation>Fit, keep proportions</translation>
    </message>
    <message>
        <source>Fill, keep proportions</source>
        <translation>Fill, keep proportions</translation>
    </message>
    <message>
        <source>How a loaded picture is laid over the zone. Fit shows the whole picture with black bars; Fill covers the zone and cuts the rest.</source>
        <translation>How a loaded picture is laid over the zone. Fit shows the whole picture with black bars; Fill covers the zone and cuts the rest.</translation>
    </message>
</context>
<context>
    <name>TCounterFrame</name>
    <message>
        <source>9 days</source>
        <translation>9 days</translation>
    </message>
    <message>
        <source>99 days</source>
        <translation>99 days</translation>
    </message>
    <message>
        <source>999 days</source>
        <translation>999 days</translation>
    </message>
    <message>
        <source>9999 days</source>
        <translation>9999 days</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Target:</source>
        <translation>Target:</translation>
    </message>
    <message>
        <source>Max:</source>
        <translation>Max:</translation>
    </message>
    <message>
        <source>The target is %1 days away: with %2 digit(s) the sign would show only the last ones. Choose %3 digits or a nearer date.</source>
        <translation>The target is %1 days away: with %2 digit(s) the sign would show only the last ones. Choose %3 digits or a nearer date.</translation>
    </message>
</context>
<context>
    <name>TCreateTableDlg</name>
    <message>
        <source>New Table</source>
        <translation>New Table</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>Col</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>SheetWidth</source>
        <translation>Sheet width</translation>
    </message>
    <message>
        <source>SheetHeigth</source>
        <translation>Sheet height</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>TDevicePropertyFrame</name>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Wrong access code: the hardware settings stay closed.</source>
        <translation>Wrong access code: the hardware settings stay closed.</translation>
    </message>
    <message>
        <source>TYPE : Unkown</source>
        <translation>TYPE : Unknown</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>Hard&amp;ware</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>&amp;Brightness</translation>
    </message>
    <message>
        <source>Zone Setup</source>
        <translation>&amp;Zone setup</translation>
    </message>
    <message>
        <source>TYPE : </source>
        <translation>TYPE : </translation>
    </message>
    <message>
        <source>%1
Size: %2 x %3
Link: %4
Zones: %5</source>
        <translation>%1
Size: %2 x %3
Link: %4
Zones: %5</translation>
    </message>
    <message>
        <source>Serial port %1, %2 baud
%3</source>
        <translation>Serial port %1, %2 baud
%3</translation>
    </message>
    <message>
        <source>%1, %2 baud</source>
        <translation>%1, %2 baud</translation>
    </message>
</context>
<context>
    <name>TDeviceWellFrame</name>
    <message>
        <source>Device Well......</source>
        <translation>Device well...</translation>
    </message>
</context>
<context>
    <name>TEditToolFrame</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>红色</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>绿色</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>黄色</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Justify</source>
        <translation>Justify</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>RVF 文件</source>
        <translation>RVF file</translation>
    </message>
    <message>
        <source>文本 文件</source>
        <translation>Text file</translation>
    </message>
    <message>
        <source>RTF  文件</source>
        <translation>RTF file</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>插入分页符</source>
        <translation>Insert page break</translation>
    </message>
    <message>
        <source>删除分页符</source>
        <translation>Remove page break</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>Sheet</translation>
    </message>
    <message>
        <source>新建表格</source>
        <translation>New table</translation>
    </message>
    <message>
        <source>边框设置</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>边框颜色</source>
        <translation>Border colour</translation>
    </message>
    <message>
        <source>红</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>绿</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>黄</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>插入</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>上方插入行</source>
        <translation>Insert row above</translation>
    </message>
    <message>
        <source>下方插入行</source>
        <translation>Insert row below</translation>
    </message>
    <message>
        <source>左边插入列</source>
        <translation>Insert column left</translation>
    </message>
    <message>
        <source>右边插入列</source>
        <translation>Insert column right</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>合并表格</source>
        <translation>Merge cells</translation>
    </message>
    <message>
        <source>拆分表格</source>
        <translation>Split cell</translation>
    </message>
    <message>
        <source>垂直拆分</source>
        <translation>Split vertically</translation>
    </message>
    <message>
        <source>水平拆分</source>
        <translation>Split horizontally</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>列数:</source>
        <translation>Columns:</translation>
    </message>
    <message>
        <source>行数:</source>
        <translation>Rows:</translation>
    </message>
    <message>
        <source>
Windows metafile pictures cannot be read here; save the picture as PNG, JPEG or BMP first.</source>
        <translation>
Windows metafile pictures cannot be read here; save the picture as PNG, JPEG or BMP first.</translation>
    </message>
</context>
<context>
    <name>TEditorButtons</name>
    <message>
        <source>Send</source>
        <translation>Sen&amp;d</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>&amp;Insert</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>Sign %1 × %2 LEDs</source>
        <translation>Sign %1 × %2 LEDs</translation>
    </message>
    <message>
        <source>%1 · zone %2 × %3 at %4, %5</source>
        <translation>%1 · zone %2 × %3 at %4, %5</translation>
    </message>
</context>
<context>
    <name>TFleetProgressForm</name>
    <message>
        <source>Send to all panels</source>
        <translation>Send to all panels</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>Sign</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Stop every sign after the page it is sending; each keeps the whole pages it has</source>
        <translation>Stop every sign after the page it is sending; each keeps the whole pages it has</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>waiting</translation>
    </message>
    <message>
        <source>page %1 of %2</source>
        <translation>page %1 of %2</translation>
    </message>
    <message>
        <source>sending</source>
        <translation>sending</translation>
    </message>
    <message>
        <source>not sent</source>
        <translation>not sent</translation>
    </message>
    <message>
        <source>stopped; the sign holds %1 of %2 pages</source>
        <translation>stopped; the sign holds %1 of %2 pages</translation>
    </message>
    <message>
        <source>done, %1 pages</source>
        <translation>done, %1 pages</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>failed: %1</translation>
    </message>
</context>
<context>
    <name>TGifFrame</name>
    <message>
        <source>%1 could not be read as a GIF file.</source>
        <translation>%1 could not be read as a GIF file.</translation>
    </message>
    <message>
        <source>GIF (*.gif)</source>
        <translation>GIF (*.gif)</translation>
    </message>
    <message>
        <source>Load（*.gif）</source>
        <translation>&amp;Load (*.gif)</translation>
    </message>
    <message>
        <source>Frame：</source>
        <translation>Frame:</translation>
    </message>
</context>
<context>
    <name>THelpWindow</name>
    <message>
        <source>Lumivox manual</source>
        <translation>Lumivox manual</translation>
    </message>
</context>
<context>
    <name>TInputPasswordForm</name>
    <message>
        <source>PassWord</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Access code for the card&apos;s hardware settings.
The basic code opens the settings, the full code also the advanced ones; both are set in Config.ini, section [ACCESS].</source>
        <translation>Access code for the card&apos;s hardware settings.
The basic code opens the settings, the full code also the advanced ones; both are set in Config.ini, section [ACCESS].</translation>
    </message>
</context>
<context>
    <name>TItemEditorBase</name>
    <message>
        <source>It is a pipe, device or socket, not a file; nothing was written.</source>
        <translation>It is a pipe, device or socket, not a file; nothing was written.</translation>
    </message>
    <message>
        <source>%1 could not be written.
%2</source>
        <translation>%1 could not be written.
%2</translation>
    </message>
    <message>
        <source>This page cannot store its document: %1. The last change is not stored; remove pictures or text to make it smaller.</source>
        <translation>This page cannot store its document: %1. The last change is not stored; remove pictures or text to make it smaller.</translation>
    </message>
</context>
<context>
    <name>TLightForm</name>
    <message>
        <source>%1: the card&apos;s brightness is %2</source>
        <translation>%1: the card&apos;s brightness is %2</translation>
    </message>
    <message>
        <source>%1: brightness %2 sent</source>
        <translation>%1: brightness %2 sent</translation>
    </message>
    <message>
        <source>Cannot connect control card</source>
        <translation>Cannot connect to the controller card</translation>
    </message>
    <message>
        <source>Brightness Setup</source>
        <translation>Brightness setup</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Read Current Brightness</source>
        <translation>&amp;Read current brightness</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>Brightness:%1</source>
        <translation>Brightness: %1</translation>
    </message>
    <message>
        <source>Send msg success</source>
        <translation>Sent successfully.</translation>
    </message>
</context>
<context>
    <name>TLinkEditor</name>
    <message>
        <source>Serial port</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>host name, IPv4 or IPv6 address</source>
        <translation>host name, IPv4 or IPv6 address</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>&amp;Test</translation>
    </message>
    <message>
        <source>Ask the card at this link for its version</source>
        <translation>Ask the card at this link for its version</translation>
    </message>
    <message>
        <source>Link:</source>
        <translation>Link:</translation>
    </message>
    <message>
        <source>%1: (not on this machine)</source>
        <translation>%1: (not on this machine)</translation>
    </message>
    <message>
        <source>Not a host name or an IPv4 or IPv6 address</source>
        <translation>Not a host name or an IPv4 or IPv6 address</translation>
    </message>
    <message>
        <source>%1 answered: %2</source>
        <translation>%1 answered: %2</translation>
    </message>
    <message>
        <source>No answer from %1</source>
        <translation>No answer from %1</translation>
    </message>
    <message>
        <source>No answer from %1: %2</source>
        <translation>No answer from %1: %2</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>The window will be in 中文 from the next start.</source>
        <translation>The window will be in Chinese (中文) from the next start.</translation>
    </message>
    <message>
        <source>The window will be in English from the next start.</source>
        <translation>The window will be in English from the next start.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>%1 is not a Lumivox program file</source>
        <translation>%1 is not a Lumivox program file</translation>
    </message>
    <message>
        <source>Cannot open the program file %1.
%2</source>
        <translation>Cannot open the program file %1.
%2</translation>
    </message>
    <message>
        <source>The program file %1 is damaged: only part of it could be read.
%2

It will not be saved over without asking you first.</source>
        <translation>The program file %1 is damaged: only part of it could be read.
%2

It will not be saved over without asking you first.</translation>
    </message>
    <message>
        <source>Cannot save the program file %1.
%2</source>
        <translation>Cannot save the program file %1.
%2</translation>
    </message>
    <message>
        <source>The program was not saved. Close Lumivox anyway?</source>
        <translation>The program was not saved. Close Lumivox anyway?</translation>
    </message>
    <message>
        <source>No recovery copy: %1</source>
        <translation>No recovery copy: %1</translation>
    </message>
    <message>
        <source>an untitled program</source>
        <translation>an untitled program</translation>
    </message>
    <message>
        <source>Lumivox was not closed normally. Changes to %1 that were not saved are kept in a recovery copy of %2.

Restore them?</source>
        <translation>Lumivox was not closed normally. Changes to %1 that were not saved are kept in a recovery copy of %2.

Restore them?</translation>
    </message>
    <message>
        <source>The recovery copy %1 cannot be read.
%2</source>
        <translation>The recovery copy %1 cannot be read.
%2</translation>
    </message>
    <message>
        <source>The medium may be full or was removed.</source>
        <translation>The medium may be full or was removed.</translation>
    </message>
    <message>
        <source>The folder does not exist or cannot be written.</source>
        <translation>The folder does not exist or cannot be written.</translation>
    </message>
    <message>
        <source>Cannot write the file %1.
%2</source>
        <translation>Cannot write the file %1.
%2</translation>
    </message>
    <message>
        <source>%1: written to %2</source>
        <translation>%1: written to %2</translation>
    </message>
    <message>
        <source>one colour</source>
        <translation>one colour</translation>
    </message>
    <message>
        <source>two colours</source>
        <translation>two colours</translation>
    </message>
    <message>
        <source>full colour</source>
        <translation>full colour</translation>
    </message>
    <message>
        <source>colour mode %1</source>
        <translation>colour mode %1</translation>
    </message>
    <message>
        <source>no zones</source>
        <translation>no zones</translation>
    </message>
    <message>
        <source>%1 zones</source>
        <translation>%1 zones</translation>
    </message>
    <message>
        <source>The card at %1 reports %2; panel %3 is %4.</source>
        <translation>The card at %1 reports %2; panel %3 is %4.</translation>
    </message>
    <message>
        <source>Add panel</source>
        <translation>Add panel</translation>
    </message>
    <message>
        <source>Delete panel</source>
        <translation>Delete panel</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>RTF</source>
        <translation>RTF</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Date/time</translation>
    </message>
    <message>
        <source>Tempe</source>
        <translation>Temp.</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Count-down</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Gif</source>
        <translation>GIF</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>U-Flash</source>
        <translation>SD card</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>&amp;Setup</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>FreeSpace:</source>
        <translation>Free pages:</translation>
    </message>
    <message>
        <source>你的分区卡未设置分区,点击&apos;是&apos;设置分区.点击&apos;否&apos;设置为不分区</source>
        <translation>Your card has no zones set. Click &apos;Yes&apos; to set up zones now, or &apos;No&apos; to use the whole sign as one zone.</translation>
    </message>
    <message>
        <source>是否现在分区?</source>
        <translation>Set up zones now?</translation>
    </message>
    <message>
        <source>Version :V</source>
        <translation>Version </translation>
    </message>
    <message>
        <source>save ok。</source>
        <translation>Saved.</translation>
    </message>
    <message>
        <source>FreeSpace: %1</source>
        <translation>Free pages: %1</translation>
    </message>
    <message>
        <source>NoFreeSpace.</source>
        <translation>No free pages left on the card.</translation>
    </message>
    <message>
        <source>This play can&apos;t display in 8 pixels heigth panel。</source>
        <translation>This page cannot be shown on a sign 8 pixels high.</translation>
    </message>
    <message>
        <source>是否清除所有内容?</source>
        <comment>clearing the sign</comment>
        <translation>Clear the sign? Every page is removed from the card and the sign goes dark.</translation>
    </message>
    <message>
        <source>Are you sure.</source>
        <comment>clearing the sign</comment>
        <translation>Clear the sign</translation>
    </message>
    <message>
        <source>是否执行删除?</source>
        <comment>deleting a panel</comment>
        <translation>Delete the selected panel and all its pages from the program?</translation>
    </message>
    <message>
        <source>是否执行删除?</source>
        <comment>deleting a page</comment>
        <translation>Delete the selected page from the program?</translation>
    </message>
    <message>
        <source>Are you sure.</source>
        <comment>deleting a panel</comment>
        <translation>Delete panel</translation>
    </message>
    <message>
        <source>Are you sure.</source>
        <comment>deleting a page</comment>
        <translation>Delete page</translation>
    </message>
    <message>
        <source>Timer</source>
        <comment>tool bar</comment>
        <translation>Card clock</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Undo %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Redo %1</translation>
    </message>
    <message>
        <source>Add page</source>
        <translation>Add page</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Move page up</source>
        <translation>Move page up</translation>
    </message>
    <message>
        <source>Move page down</source>
        <translation>Move page down</translation>
    </message>
    <message>
        <source>Move page</source>
        <translation>Move page</translation>
    </message>
    <message>
        <source>Change panel settings</source>
        <translation>Change panel settings</translation>
    </message>
    <message>
        <source>Change zone</source>
        <translation>Change zone</translation>
    </message>
    <message>
        <source>Edit page</source>
        <translation>Edit page</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>%1: add a page of this kind to the selected panel or zone, after the selected page (nothing is sent until you send it)</source>
        <translation>%1: add a page of this kind to the selected panel or zone, after the selected page (nothing is sent until you send it)</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>Save &amp;as...</translation>
    </message>
    <message>
        <source>&amp;Export SD card format</source>
        <translation>&amp;Export for an SD card...</translation>
    </message>
    <message>
        <source>&amp;History file...</source>
        <translation>&amp;History file...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Open again the program file Lumivox opened last</source>
        <translation>Open again the program file Lumivox opened last</translation>
    </message>
    <message>
        <source>Write this panel&apos;s pages to led.sd on a memory card or stick, for a sign that is loaded without a cable</source>
        <translation>Write this panel&apos;s pages to led.sd on a memory card or stick, for a sign that is loaded without a cable</translation>
    </message>
    <message>
        <source>Add &amp;text page</source>
        <translation>Add &amp;text page</translation>
    </message>
    <message>
        <source>Add RTL pag&amp;e</source>
        <translation>Add rich-text pag&amp;e</translation>
    </message>
    <message>
        <source>Add &amp;bitmap page</source>
        <translation>Add p&amp;icture page</translation>
    </message>
    <message>
        <source>Add t&amp;imer page</source>
        <translation>Add date/ti&amp;me page</translation>
    </message>
    <message>
        <source>Add te&amp;mperature</source>
        <translation>Add temperature pa&amp;ge</translation>
    </message>
    <message>
        <source>Add &amp;clock</source>
        <translation>Add &amp;count-down page</translation>
    </message>
    <message>
        <source>Add audi&amp;o page</source>
        <translation>Add audi&amp;o page</translation>
    </message>
    <message>
        <source>&amp;Delete current item</source>
        <translation>&amp;Delete the selected page or panel</translation>
    </message>
    <message>
        <source>Add &amp;panel</source>
        <translation>Add &amp;panel</translation>
    </message>
    <message>
        <source>De&amp;lete panel</source>
        <translation>De&amp;lete panel</translation>
    </message>
    <message>
        <source>&amp;Send all item to current panel</source>
        <translation>&amp;Send every page to the current panel</translation>
    </message>
    <message>
        <source>Stop curre&amp;nt item</source>
        <translation>Stop the curre&amp;nt page</translation>
    </message>
    <message>
        <source>Delete the selected page or panel from the program (asks first)</source>
        <translation>Delete the selected page or panel from the program (asks first)</translation>
    </message>
    <message>
        <source>Add a panel: another sign, with its own card and link</source>
        <translation>Add a panel: another sign, with its own card and link</translation>
    </message>
    <message>
        <source>Delete the selected panel and its pages from the program</source>
        <translation>Delete the selected panel and its pages from the program</translation>
    </message>
    <message>
        <source>&amp;Hardware</source>
        <translation>&amp;Hardware...</translation>
    </message>
    <message>
        <source>&amp;Brightness</source>
        <translation>&amp;Brightness...</translation>
    </message>
    <message>
        <source>&amp;Zone Setup</source>
        <translation>&amp;Zone setup...</translation>
    </message>
    <message>
        <source>&amp;Power</source>
        <translation>&amp;Power...</translation>
    </message>
    <message>
        <source>&amp;Timer</source>
        <translation>Set the card&apos;s &amp;clock</translation>
    </message>
    <message>
        <source>&amp;Firmware upgrade</source>
        <translation>&amp;Firmware upgrade...</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Manual</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;About Lumivox</translation>
    </message>
    <message>
        <source>Si&amp;mulated controller</source>
        <translation>Si&amp;mulated controller</translation>
    </message>
    <message>
        <source>Read and set the card&apos;s size, colours and other hardware settings</source>
        <translation>Read and set the card&apos;s size, colours and other hardware settings</translation>
    </message>
    <message>
        <source>Set the sign&apos;s brightness on the card</source>
        <translation>Set the sign&apos;s brightness on the card</translation>
    </message>
    <message>
        <source>Divide the sign into zones and send the layout to the card</source>
        <translation>Divide the sign into zones and send the layout to the card</translation>
    </message>
    <message>
        <source>Switch the sign on or off, now or on a schedule</source>
        <translation>Switch the sign on or off, now or on a schedule</translation>
    </message>
    <message>
        <source>Set the card&apos;s clock to this computer&apos;s date and time</source>
        <translation>Set the card&apos;s clock to this computer&apos;s date and time</translation>
    </message>
    <message>
        <source>Simulated controller: run a card inside Lumivox and show its virtual sign; what you send appears there</source>
        <translation>Simulated controller: run a card inside Lumivox and show its virtual sign; what you send appears there</translation>
    </message>
    <message>
        <source>Search: look for control cards on the serial ports and the network, and connect this panel to the one you choose</source>
        <translation>Search: look for control cards on the serial ports and the network, and connect this panel to the one you choose</translation>
    </message>
    <message>
        <source>Return: go back to the panel of the selected page</source>
        <translation>Home: go back to the panel of the selected page</translation>
    </message>
    <message>
        <source>Table pages cannot be added on their own. To show a table, add an Audio page and use Sheet &gt; 新建表格 (New table) in its editor; table pages in a program file open as they are.</source>
        <translation>Table pages cannot be added on their own. To show a table, add an audio page and use Sheet &gt; New table in its editor; table pages in a program file open as they are.</translation>
    </message>
    <message>
        <source>Add an audio page: text the card speaks as it shows it (enabled when the connected card plays audio)</source>
        <translation>Add an audio page: text the card speaks as it shows it (enabled when the connected card plays audio)</translation>
    </message>
    <message>
        <source>Audio: %1</source>
        <translation>Audio: %1</translation>
    </message>
    <message>
        <source>Del: delete the selected page or panel from the program (asks first); the sign shows it until you send again</source>
        <translation>Delete: delete the selected page or panel from the program (asks first); the sign shows it until you send again</translation>
    </message>
    <message>
        <source>All: send every page of this panel to the card, replacing what it shows</source>
        <translation>All: send every page of this panel to the card, replacing what it shows</translation>
    </message>
    <message>
        <source>Clear: erase every page on this panel&apos;s card, so the sign goes dark (asks first; the program keeps its pages)</source>
        <translation>Clear: erase every page on this panel&apos;s card, so the sign goes dark (asks first; the program keeps its pages)</translation>
    </message>
    <message>
        <source>Timer: set the card&apos;s clock to this computer&apos;s date and time</source>
        <translation>Card clock: set the card&apos;s clock to this computer&apos;s date and time</translation>
    </message>
    <message>
        <source>U-Flash: write this panel&apos;s pages to led.sd on a memory card or stick, for a sign that is loaded without a cable</source>
        <translation>SD card: write this panel&apos;s pages to led.sd on a memory card or stick, for a sign that is loaded without a cable</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>Open &amp;recent</translation>
    </message>
    <message>
        <source> (missing)</source>
        <translation> (missing)</translation>
    </message>
    <message>
        <source>%1 no longer exists; choose it to take it off the list</source>
        <translation>%1 no longer exists; choose it to take it off the list</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>No recent files</translation>
    </message>
    <message>
        <source>Remove &amp;missing files</source>
        <translation>Remove &amp;missing files</translation>
    </message>
    <message>
        <source>&amp;Clear the list</source>
        <translation>&amp;Clear the list</translation>
    </message>
    <message>
        <source>%1 no longer exists.
Remove it from the recent files?</source>
        <translation>%1 no longer exists.
Remove it from the recent files?</translation>
    </message>
    <message>
        <source>With the card&apos;s zones, the pages in no zone of them (%1) move to zone 1.</source>
        <translation>With the card&apos;s zones, the pages that are in none of them (%1) move to zone 1.</translation>
    </message>
    <message>
        <source>Add GI&amp;F page</source>
        <translation>Add GI&amp;F page</translation>
    </message>
    <message>
        <source>Add table pa&amp;ge</source>
        <translation>Add ta&amp;ble page</translation>
    </message>
    <message>
        <source>Send to &amp;all panels</source>
        <translation>Send to &amp;all panels</translation>
    </message>
    <message>
        <source>Send to all panels: send every page of every panel to its own card, all signs at once, with a list of how far each has come</source>
        <translation>Send to all panels: send every page of every panel to its own card, all signs at once, with a list of how far each has come</translation>
    </message>
    <message>
        <source>A settings file is not used.
%1</source>
        <translation>A settings file is not used.
%1</translation>
    </message>
    <message>
        <source>No recovery copy: an earlier one waits to be restored in %1</source>
        <translation>No recovery copy: an earlier one waits to be restored in %1</translation>
    </message>
    <message>
        <source>It could not be renamed and stays where it is.</source>
        <translation>It could not be renamed and stays where it is.</translation>
    </message>
    <message>
        <source>It was set aside as %1.</source>
        <translation>It was set aside as %1.</translation>
    </message>
    <message>
        <source>The recovery copy %1 cannot be restored: %2
%3 Nothing was restored from it.</source>
        <translation>The recovery copy %1 cannot be restored: %2
%3 Nothing was restored from it.</translation>
    </message>
    <message>
        <source>%1 is not a Lumivox program file; the restored work is kept as an untitled program.</source>
        <translation>%1 is not a Lumivox program file; the restored work is kept as an untitled program.</translation>
    </message>
    <message numerus="yes">
        <source>Every sign took the program (%n signs).</source>
        <translation>
            <numerusform>Every sign took the program (%n sign).</numerusform>
            <numerusform>Every sign took the program (%n signs).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n signs took the program.</source>
        <translation>
            <numerusform>%1 of %n sign took the program.</numerusform>
            <numerusform>%1 of %n signs took the program.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TMorePropertyForm</name>
    <message>
        <source>More properties</source>
        <translation>More properties</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Clear the panel before showing the page</source>
        <translation>Clear the panel before showing the page</translation>
    </message>
    <message>
        <source>Every day (no date window)</source>
        <translation>Every day (no date window)</translation>
    </message>
    <message>
        <source>All day (no time window)</source>
        <translation>All day (no time window)</translation>
    </message>
    <message>
        <source>Flash:</source>
        <translation>Flash:</translation>
    </message>
    <message>
        <source>Flash cycle:</source>
        <translation>Flash cycle:</translation>
    </message>
    <message>
        <source>Loops:</source>
        <translation>Loops:</translation>
    </message>
    <message>
        <source>Start date:</source>
        <translation>Start date:</translation>
    </message>
    <message>
        <source>Stop date:</source>
        <translation>Stop date:</translation>
    </message>
    <message>
        <source>Start time:</source>
        <translation>Start time:</translation>
    </message>
    <message>
        <source>Stop time:</source>
        <translation>Stop time:</translation>
    </message>
</context>
<context>
    <name>TPanelMoreForm</name>
    <message>
        <source>width %1 sent as %2</source>
        <translation>width %1 sent as %2</translation>
    </message>
    <message>
        <source>height %1 sent as %2</source>
        <translation>height %1 sent as %2</translation>
    </message>
    <message>
        <source>%1: %2 (the card counts in steps of 8 pixels)</source>
        <translation>%1: %2 (the card counts in steps of 8 pixels)</translation>
    </message>
    <message>
        <source>%1: hardware parameters sent</source>
        <translation>%1: hardware parameters sent</translation>
    </message>
    <message>
        <source>Cannot connect control card</source>
        <translation>Cannot connect to the controller card</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>Hardware Setup</source>
        <translation>Hardware setup</translation>
    </message>
    <message>
        <source>Panel</source>
        <translation>Panel</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Width：</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Height：</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>Data Pola:</source>
        <translation>Data polarity:</translation>
    </message>
    <message>
        <source>OE Pola:</source>
        <translation>OE polarity:</translation>
    </message>
    <message>
        <source>New ID</source>
        <translation>New ID:</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>RG Exch:</source>
        <translation>Swap red/green:</translation>
    </message>
    <message>
        <source>Mirror:</source>
        <translation>Mirror:</translation>
    </message>
    <message>
        <source>RAM：</source>
        <translation>RAM:</translation>
    </message>
    <message>
        <source>Scan Type</source>
        <translation>Scan Type</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>&amp;Read</translation>
    </message>
    <message>
        <source>Success To Read Parameter!</source>
        <translation>The parameters were read.</translation>
    </message>
    <message>
        <source>Fail To Read Parameter!</source>
        <translation>The parameters could not be read.</translation>
    </message>
    <message>
        <source>Send msg success</source>
        <translation>Sent successfully.</translation>
    </message>
    <message>
        <source>15(Fast)</source>
        <translation>15 (fast)</translation>
    </message>
</context>
<context>
    <name>TPartitionForm</name>
    <message>
        <source>Zone Setup</source>
        <translation>Zone setup</translation>
    </message>
    <message>
        <source>Partition</source>
        <translation>Zone layout</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>The panel size does not support this type of division</source>
        <translation>The sign&apos;s size does not allow this zone layout</translation>
    </message>
    <message>
        <source>WidthOfArea1:</source>
        <translation>Width of zone 1:</translation>
    </message>
    <message>
        <source>WidthOfArea2:</source>
        <translation>Width of zone 2:</translation>
    </message>
    <message>
        <source>WidthOfArea3:</source>
        <translation>Width of zone 3:</translation>
    </message>
    <message>
        <source>HeigthOfArea1:</source>
        <translation>Height of zone 1:</translation>
    </message>
    <message>
        <source>HeigthOfArea2:</source>
        <translation>Height of zone 2:</translation>
    </message>
    <message>
        <source>HeigthOfArea3:</source>
        <translation>Height of zone 3:</translation>
    </message>
</context>
<context>
    <name>TPartitionFrame</name>
    <message>
        <source>分区页</source>
        <translation>Zone page</translation>
    </message>
    <message>
        <source>Area:%1</source>
        <translation>Zone %1</translation>
    </message>
</context>
<context>
    <name>TPowerForm</name>
    <message>
        <source>%1: power schedule sent</source>
        <translation>%1: power schedule sent</translation>
    </message>
    <message>
        <source>%1: power schedule read</source>
        <translation>%1: power schedule read</translation>
    </message>
    <message>
        <source>Cannot connect control card</source>
        <translation>Cannot connect to the controller card</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Don&apos;t Sleep</source>
        <translation>Don&apos;t sleep</translation>
    </message>
    <message>
        <source>Wake up:</source>
        <translation>Wake up:</translation>
    </message>
    <message>
        <source>Sleep:</source>
        <translation>Sleep:</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>&amp;Read</translation>
    </message>
    <message>
        <source>Send msg success</source>
        <translation>Sent successfully.</translation>
    </message>
</context>
<context>
    <name>TPreviewFrame</name>
    <message>
        <source>Fit</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Zoom:</translation>
    </message>
    <message>
        <source>Preview Display Effect</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>Page:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source>Total:%1</source>
        <translation>Total: %1</translation>
    </message>
</context>
<context>
    <name>TProgramTree</name>
    <message>
        <source>分区:%1</source>
        <translation>Zone %1</translation>
    </message>
    <message>
        <source>image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Date/time</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>COUNTER</source>
        <translation>Count-down</translation>
    </message>
    <message>
        <source>Dial</source>
        <translation>Dial</translation>
    </message>
</context>
<context>
    <name>TRTFFrame</name>
    <message>
        <source>%1 is not a rich-text (RTF) file.</source>
        <translation>%1 is not a rich-text (RTF) file.</translation>
    </message>
    <message>
        <source>Rich text (*.rtf)</source>
        <translation>Rich text (*.rtf)</translation>
    </message>
    <message>
        <source>Horizontal   </source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Fo&amp;nt</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>&amp;Load</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Sa&amp;ve</translation>
    </message>
    <message>
        <source>Splite:</source>
        <translation>Split:</translation>
    </message>
    <message>
        <source>The sign shows one line %1 LEDs high: it cuts off the top or bottom of the marked lines. Make it one line, or choose Vertical to show the lines one after another.</source>
        <translation>The sign shows one line %1 LEDs high: it cuts off the top or bottom of the marked lines. Make it one line, or choose Vertical to show the lines one after another.</translation>
    </message>
</context>
<context>
    <name>TRtfEdit</name>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
</context>
<context>
    <name>TSDCardForm</name>
    <message>
        <source>Choose folder...</source>
        <translation>Choose folder...</translation>
    </message>
    <message>
        <source>Choose U Flash</source>
        <translation>Choose the SD card</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Choose U Flash:</source>
        <translation>SD card or folder:</translation>
    </message>
</context>
<context>
    <name>TScanPictures</name>
    <message>
        <source>1/16  16.0  1 data = 16 rows</source>
        <translation>1/16  16.0  1 data = 16 rows</translation>
    </message>
    <message>
        <source>1/8  8.0  1 data = 8 rows</source>
        <translation>1/8  8.0  1 data = 8 rows</translation>
    </message>
    <message>
        <source>1/8  8.1  fold up, 16 rows</source>
        <translation>1/8  8.1  fold up, 16 rows</translation>
    </message>
    <message>
        <source>1/8  8.2  fold down, 16 rows</source>
        <translation>1/8  8.2  fold down, 16 rows</translation>
    </message>
    <message>
        <source>1/4  4.1  fold up, 16 rows</source>
        <translation>1/4  4.1  fold up, 16 rows</translation>
    </message>
    <message>
        <source>1/4  4.2  fold down, 16 rows</source>
        <translation>1/4  4.2  fold down, 16 rows</translation>
    </message>
    <message>
        <source>1/4  4.3  fold up, 8 rows</source>
        <translation>1/4  4.3  fold up, 8 rows</translation>
    </message>
    <message>
        <source>1/4  4.4  fold down, 8 rows</source>
        <translation>1/4  4.4  fold down, 8 rows</translation>
    </message>
    <message>
        <source>%1  (no wiring drawn)</source>
        <translation>%1  (no wiring drawn)</translation>
    </message>
</context>
<context>
    <name>TSearchForm</name>
    <message>
        <source>host name, IPv4 or IPv6 address</source>
        <translation>host name, IPv4 or IPv6 address</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>&amp;Test</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Type an address and a port from 1 to 65535</source>
        <translation>Type an address and a port from 1 to 65535</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>Auto Search</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Ports:</source>
        <translation>Ports:</translation>
    </message>
    <message>
        <source>Net Test</source>
        <translation>Network test</translation>
    </message>
    <message>
        <source>No serial ports found</source>
        <translation>No serial ports found</translation>
    </message>
</context>
<context>
    <name>TSendMsgPropertyFrame</name>
    <message>
        <source>More...</source>
        <translation>&amp;More...</translation>
    </message>
    <message>
        <source>Effect:</source>
        <translation>Effect:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Stay:</source>
        <translation>Stay:</translation>
    </message>
    <message>
        <source>Border:</source>
        <translation>Border:</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Colour:</translation>
    </message>
</context>
<context>
    <name>TSharedMessages</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Send msg success</source>
        <translation>Sent successfully.</translation>
    </message>
    <message>
        <source>Send msg fail.</source>
        <translation>Sending failed.</translation>
    </message>
    <message>
        <source>Send msg fail</source>
        <translation>Sending failed.</translation>
    </message>
    <message>
        <source>Cannot connect control card</source>
        <translation>Cannot connect to the controller card</translation>
    </message>
    <message>
        <source>the palys is over.</source>
        <translation>The card&apos;s pages are used up: the rest were not sent.</translation>
    </message>
    <message>
        <source>save ok。</source>
        <translation>Saved.</translation>
    </message>
    <message>
        <source>No Found Card！</source>
        <translation>No card found.</translation>
    </message>
    <message>
        <source>Not Found Panel</source>
        <translation>No sign found</translation>
    </message>
    <message>
        <source>Net Test</source>
        <translation>Network test</translation>
    </message>
    <message>
        <source>Find....</source>
        <translation>Searching...</translation>
    </message>
    <message>
        <source>%1: 1 page sent</source>
        <translation>%1: 1 page sent</translation>
    </message>
    <message>
        <source>%1: %2 pages sent</source>
        <translation>%1: %2 pages sent</translation>
    </message>
    <message>
        <source>%1: page deleted</source>
        <translation>%1: page deleted</translation>
    </message>
    <message>
        <source>%1: the card&apos;s pages cleared</source>
        <translation>%1: the card&apos;s pages cleared</translation>
    </message>
    <message>
        <source>%1: zone layout sent</source>
        <translation>%1: zone layout sent</translation>
    </message>
    <message>
        <source>%1: the card&apos;s clock set</source>
        <translation>%1: the card&apos;s clock set</translation>
    </message>
    <message>
        <source>the card stopped answering after %1 % of the send</source>
        <translation>the card stopped answering after %1 % of the send</translation>
    </message>
    <message>
        <source>These pages were not sent: %1.</source>
        <translation>These pages were not sent: %1.</translation>
    </message>
    <message>
        <source>These pages were not written: %1.</source>
        <translation>These pages were not written: %1.</translation>
    </message>
    <message>
        <source>another send to %1 is running (%2)</source>
        <translation>another send to %1 is running (%2)</translation>
    </message>
    <message>
        <source>%1 at %2: %3</source>
        <translation>%1 at %2: %3</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 at %2</translation>
    </message>
    <message>
        <source>no answer from the controller</source>
        <translation>no answer from the controller</translation>
    </message>
    <message>
        <source>the card stopped answering at the first page</source>
        <translation>the card stopped answering at the first page</translation>
    </message>
    <message>
        <source>is the system console; Lumivox does not write to it</source>
        <translation>is the system console; Lumivox does not write to it</translation>
    </message>
    <message>
        <source>Fail To Insert File</source>
        <translation>The file could not be inserted.</translation>
    </message>
    <message>
        <source>Format &apos;%1&apos; No Support</source>
        <translation>Files of type &apos;%1&apos; are not supported</translation>
    </message>
    <message>
        <source>Send stopped</source>
        <translation>Send stopped</translation>
    </message>
    <message>
        <source>%1: stopped; the sign holds %2 of %3 pages</source>
        <translation>%1: stopped; the sign holds %2 of %3 pages</translation>
    </message>
    <message>
        <source>stopped; the card did not confirm the %1 pages it was sent</source>
        <translation>stopped; the card did not confirm the %1 pages it was sent</translation>
    </message>
</context>
<context>
    <name>TSimulatedController</name>
    <message>
        <source>No controller answered. Start a simulated controller to try Lumivox without a sign?</source>
        <translation>No controller answered. Start a simulated controller to try Lumivox without a sign?</translation>
    </message>
    <message>
        <source>Simulated controller: send to a virtual sign instead of a controller</source>
        <translation>Simulated controller: send to a virtual sign instead of a controller</translation>
    </message>
    <message>
        <source>The simulated controller could not start.
%1</source>
        <translation>The simulated controller could not start.
%1</translation>
    </message>
    <message>
        <source>The simulated controller did not answer.</source>
        <translation>The simulated controller did not answer.</translation>
    </message>
    <message>
        <source>Virtual sign - %1 - simulated controller on %2:%3</source>
        <translation>Virtual sign - %1 - simulated controller on %2:%3</translation>
    </message>
    <message>
        <source>Simulated controller</source>
        <translation>Simulated controller</translation>
    </message>
    <message>
        <source>Simulated controller</source>
        <comment>tool bar</comment>
        <translation>Simulator</translation>
    </message>
</context>
<context>
    <name>TSndProgressForm</name>
    <message>
        <source>Send Progress</source>
        <translation>Sending</translation>
    </message>
    <message>
        <source>Current Progress:</source>
        <translation>Progress:</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Stop the send after the page that is going out now; the sign keeps the whole pages it has</source>
        <translation>Stop the send after the page that is going out now; the sign keeps the whole pages it has</translation>
    </message>
</context>
<context>
    <name>TTableFrame</name>
    <message>
        <source>%1 is not a table document of this program.</source>
        <translation>%1 is not a table document of this program.</translation>
    </message>
    <message>
        <source>Horizontal   </source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Sa&amp;ve</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>&amp;Load</translation>
    </message>
    <message>
        <source>Splite:</source>
        <translation>Split:</translation>
    </message>
    <message>
        <source>%1: %2; the page was not changed.</source>
        <translation>%1: %2; the page was not changed.</translation>
    </message>
</context>
<context>
    <name>TTemperatureFrame</name>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Description: {W} {S} to represent temperature, humidity; only 30 card support this function.</source>
        <translation>Description: {W} and {S} stand for the temperature and the humidity; only cards of the 30 series support this.</translation>
    </message>
    <message>
        <source>Tip: only the sensor to the correct installation,this function is available.</source>
        <translation>Tip: this works only when the sensor is installed correctly.</translation>
    </message>
</context>
<context>
    <name>TTemplateEditorBase</name>
    <message>
        <source>Text cut at %1 characters, the most a page&apos;s format holds: %2 characters were left out.</source>
        <translation>Text cut at %1 characters, the most a page&apos;s format holds: %2 characters were left out.</translation>
    </message>
</context>
<context>
    <name>TTextFrame</name>
    <message>
        <source>Text cut at %1 characters, the most a text page holds: %2 characters were left out.</source>
        <translation>Text cut at %1 characters, the most a text page holds: %2 characters were left out.</translation>
    </message>
    <message>
        <source>On the sign, without line breaks: %1</source>
        <translation>On the sign, without line breaks: %1</translation>
    </message>
</context>
<context>
    <name>TTimerFrame</name>
    <message>
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>Dial</source>
        <translation>Dial</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>year, last two digits</source>
        <translation>year, last two digits</translation>
    </message>
    <message>
        <source>month</source>
        <translation>month</translation>
    </message>
    <message>
        <source>day</source>
        <translation>day</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>hour</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>minute</translation>
    </message>
    <message>
        <source>second</source>
        <translation>second</translation>
    </message>
    <message>
        <source>day of the week</source>
        <translation>day of the week</translation>
    </message>
    <message>
        <source>Placeholders: %1</source>
        <translation>Placeholders: %1</translation>
    </message>
</context>
<context>
    <name>TZoneLayoutModel</name>
    <message>
        <source>NoPartition</source>
        <translation>No zones</translation>
    </message>
    <message>
        <source>LRPartition</source>
        <translation>Left | right</translation>
    </message>
    <message>
        <source>UDPartition</source>
        <translation>Top | bottom</translation>
    </message>
    <message>
        <source>LMRPartition</source>
        <translation>Left | middle | right</translation>
    </message>
    <message>
        <source>UMDPartition</source>
        <translation>Top | middle | bottom</translation>
    </message>
    <message>
        <source>ThreePartition01</source>
        <translation>Three zones, layout 1</translation>
    </message>
    <message>
        <source>ThreePartition02</source>
        <translation>Three zones, layout 2</translation>
    </message>
    <message>
        <source>ThreePartition03</source>
        <translation>Three zones, layout 3</translation>
    </message>
    <message>
        <source>ThreePartition04</source>
        <translation>Three zones, layout 4</translation>
    </message>
    <message>
        <source>不分区</source>
        <translation>No zones</translation>
    </message>
    <message>
        <source>左右分区</source>
        <translation>Left and right zones</translation>
    </message>
    <message>
        <source>上下分区</source>
        <translation>Top and bottom zones</translation>
    </message>
    <message>
        <source>左中右分区</source>
        <translation>Left, middle and right zones</translation>
    </message>
    <message>
        <source>上中下分区</source>
        <translation>Top, middle and bottom zones</translation>
    </message>
    <message>
        <source>三分区方式1</source>
        <translation>Three zones, layout 1</translation>
    </message>
    <message>
        <source>三分区方式2</source>
        <translation>Three zones, layout 2</translation>
    </message>
    <message>
        <source>三分区方式3</source>
        <translation>Three zones, layout 3</translation>
    </message>
    <message>
        <source>三分区方式4</source>
        <translation>Three zones, layout 4</translation>
    </message>
</context>
</TS>
