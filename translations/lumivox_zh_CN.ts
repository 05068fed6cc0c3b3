<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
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
        <translation>The Fall</translation>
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
        <translation>Right Of Arab</translation>
    </message>
    <message>
        <source>UDinterlaced</source>
        <translation>UDinterlaced</translation>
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
        <translation>Move To Right </translation>
    </message>
    <message>
        <source>Move To Top </source>
        <translation>Move To Top </translation>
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
        <translation>LRClose</translation>
    </message>
    <message>
        <source>LROpen</source>
        <translation>LROpen</translation>
    </message>
    <message>
        <source>UDClose</source>
        <translation>UDClose</translation>
    </message>
    <message>
        <source>UDOpen</source>
        <translation>UDOpen</translation>
    </message>
    <message>
        <source>Horizontal cross</source>
        <translation>Horizontal cross</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>4 Pixels Of Red</source>
        <translation>4 Pixels Of Red</translation>
    </message>
    <message>
        <source>4 Pixels Of Gre</source>
        <translation>4 Pixels Of Gre</translation>
    </message>
    <message>
        <source>4 Pixels Of Yel</source>
        <translation>4 Pixels Of Yel</translation>
    </message>
    <message>
        <source>1 Pixel Of Red</source>
        <translation>1 Pixel Of Red</translation>
    </message>
    <message>
        <source>1 Pixel Of Gre</source>
        <translation>1 Pixel Of Gre</translation>
    </message>
    <message>
        <source>1 Pixel Of Yel</source>
        <translation>1 Pixel Of Yel</translation>
    </message>
    <message>
        <source>Flashing Of Red</source>
        <translation>Flashing Of Red</translation>
    </message>
    <message>
        <source>Flashing Of Gre</source>
        <translation>Flashing Of Gre</translation>
    </message>
    <message>
        <source>Flashing Of Yel</source>
        <translation>Flashing Of Yel</translation>
    </message>
    <message>
        <source>One Red Line Rol</source>
        <translation>One Red Line Rol</translation>
    </message>
    <message>
        <source>One Gre  Line Rol</source>
        <translation>One Gre  Line Rol</translation>
    </message>
    <message>
        <source>One Yel   Line Rol</source>
        <translation>One Yel   Line Rol</translation>
    </message>
    <message>
        <source>Two Red Lines Rol</source>
        <translation>Two Red Lines Rol</translation>
    </message>
    <message>
        <source>Two Gre  Lines Rol</source>
        <translation>Two Gre  Lines Rol</translation>
    </message>
    <message>
        <source>Two Yel   Lines Rol</source>
        <translation>Two Yel   Lines Rol</translation>
    </message>
    <message>
        <source>15(Fast)</source>
        <translation>15(Fast)</translation>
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
        <translation>16.0:No warp,1 data = 16 row.(16-P16)</translation>
    </message>
    <message>
        <source>8.0:No warp, 1 data = 8 row.(08-P08)</source>
        <translation>8.0:No warp, 1 data = 8 row.(08-P08)</translation>
    </message>
    <message>
        <source>8.1:warp to up,1 data = 16 row(08-P16-08)</source>
        <translation>8.1:warp to up,1 data = 16 row(08-P16-08)</translation>
    </message>
    <message>
        <source>8.2:warp to down,1 data = 16 row.(08-P16-08)</source>
        <translation>8.2:warp to down,1 data = 16 row.(08-P16-08)</translation>
    </message>
    <message>
        <source>4.0:Reserved</source>
        <translation>4.0:Reserved</translation>
    </message>
    <message>
        <source>4.1:warp to up,1 data = 16 row.(04-P16-08)</source>
        <translation>4.1:warp to up,1 data = 16 row.(04-P16-08)</translation>
    </message>
    <message>
        <source>4.2:warp to down,1 data = 16 row.(04-P16-08)</source>
        <translation>4.2:warp to down,1 data = 16 row.(04-P16-08)</translation>
    </message>
    <message>
        <source>4.3:warp to up,1 data = 8 row.(04-P08-08)</source>
        <translation>4.3:warp to up,1 data = 8 row.(04-P08-08)</translation>
    </message>
    <message>
        <source>4.4:warp to down,1 data = 8 row.(04-P08-08)</source>
        <translation>4.4:warp to down,1 data = 8 row.(04-P08-08)</translation>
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
        <translation>串口 %1</translation>
    </message>
    <message>
        <source>serial port %1 (%2)</source>
        <translation>串口 %1（%2）</translation>
    </message>
    <message>
        <source>This page cannot hold more text: its rich text would take more than %1 bytes, the most a page can store. The last change was not made.</source>
        <translation>此页放不下更多文字：其富文本将超过 %1 字节，即一页能保存的上限。最后一次修改未生效。</translation>
    </message>
    <message>
        <source>%1 was damaged when it was opened; only part of it could be read.
Saving over it replaces the damaged file with what was read.</source>
        <translation>%1 打开时已损坏，只读出了一部分。
覆盖保存会用读出的内容替换损坏的文件。</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>另存为...</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>覆盖</translation>
    </message>
    <message>
        <source>Keep the damaged file</source>
        <translation>保留损坏的文件</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>保存对 %1 的修改吗？</translation>
    </message>
    <message>
        <source>Your changes will be lost if you don&apos;t save them.</source>
        <translation>如果不保存，您的修改将会丢失。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Keeping the program&apos;s leaves the card as it is; Hardware &gt; Send writes the program&apos;s values into it.</source>
        <translation>保留节目的设置不会改动控制卡；“硬件设置 &gt; Send”可把节目的设置写入控制卡。</translation>
    </message>
    <message>
        <source>Use the card&apos;s</source>
        <translation>采用控制卡的设置</translation>
    </message>
    <message>
        <source>Keep the program&apos;s</source>
        <translation>保留节目的设置</translation>
    </message>
    <message>
        <source>%1 was changed by another program since Lumivox read or saved it.
Saving over it would lose those changes.</source>
        <translation>%1 在 Lumivox 读取或保存之后被其他程序修改过。
覆盖保存会丢失那些修改。</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>重新读取</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>以后再说</translation>
    </message>
</context>
<context>
    <name>TAudioFrame</name>
    <message>
        <source>Speakers：</source>
        <translation>Speakers：</translation>
    </message>
    <message>
        <source>Speed：</source>
        <translation>Speed：</translation>
    </message>
    <message>
        <source>Tone：</source>
        <translation>Tone：</translation>
    </message>
    <message>
        <source>Volume：</source>
        <translation>Volume：</translation>
    </message>
    <message>
        <source>Warn：</source>
        <translation>Warn：</translation>
    </message>
    <message>
        <source>Font：</source>
        <translation>Font：</translation>
    </message>
</context>
<context>
    <name>TBitmapFrame</name>
    <message>
        <source>Pictures (*.jpg *.jpeg *.bmp *.png)</source>
        <translation>图片 (*.jpg *.jpeg *.bmp *.png)</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Load</translation>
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
        <translation>Row</translation>
    </message>
    <message>
        <source>Col</source>
        <translation>Col</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>SheetWidth</source>
        <translation>SheetWidth</translation>
    </message>
    <message>
        <source>SheetHeigth</source>
        <translation>SheetHeigth</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TDevicePropertyFrame</name>
    <message>
        <source>Link</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Wrong access code: the hardware settings stay closed.</source>
        <translation>密码错误：硬件设置保持关闭。</translation>
    </message>
    <message>
        <source>TYPE : Unkown</source>
        <translation>TYPE : Unkown</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>Hardware</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Zone Setup</source>
        <translation>Zone Setup</translation>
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
尺寸：%2 x %3
连接：%4
分区：%5</translation>
    </message>
    <message>
        <source>Serial port %1, %2 baud
%3</source>
        <translation>串口 %1，%2 波特
%3</translation>
    </message>
    <message>
        <source>%1, %2 baud</source>
        <translation>%1，%2 波特</translation>
    </message>
</context>
<context>
    <name>TDeviceWellFrame</name>
    <message>
        <source>Device Well......</source>
        <translation>Device Well......</translation>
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
        <translation>红色</translation>
    </message>
    <message>
        <source>绿色</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>黄色</source>
        <translation>黄色</translation>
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
        <translation>两端对齐</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>RVF 文件</source>
        <translation>RVF 文件</translation>
    </message>
    <message>
        <source>文本 文件</source>
        <translation>文本 文件</translation>
    </message>
    <message>
        <source>RTF  文件</source>
        <translation>RTF  文件</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>插入分页符</source>
        <translation>插入分页符</translation>
    </message>
    <message>
        <source>删除分页符</source>
        <translation>删除分页符</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>Sheet</translation>
    </message>
    <message>
        <source>新建表格</source>
        <translation>新建表格</translation>
    </message>
    <message>
        <source>边框设置</source>
        <translation>边框设置</translation>
    </message>
    <message>
        <source>边框颜色</source>
        <translation>边框颜色</translation>
    </message>
    <message>
        <source>红</source>
        <translation>红</translation>
    </message>
    <message>
        <source>绿</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>黄</source>
        <translation>黄</translation>
    </message>
    <message>
        <source>插入</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>上方插入行</source>
        <translation>上方插入行</translation>
    </message>
    <message>
        <source>下方插入行</source>
        <translation>下方插入行</translation>
    </message>
    <message>
        <source>左边插入列</source>
        <translation>左边插入列</translation>
    </message>
    <message>
        <source>右边插入列</source>
        <translation>右边插入列</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>行</source>
        <translation>行</translation>
    </message>
    <message>
        <source>列</source>
        <translation>列</translation>
    </message>
    <message>
        <source>合并表格</source>
        <translation>合并表格</translation>
    </message>
    <message>
        <source>拆分表格</source>
        <translation>拆分表格</translation>
    </message>
    <message>
        <source>垂直拆分</source>
        <translation>垂直拆分</translation>
    </message>
    <message>
        <source>水平拆分</source>
        <translation>水平拆分</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>列数:</source>
        <translation>列数:</translation>
    </message>
    <message>
        <source>行数:</source>
        <translation>行数:</translation>
    </message>
    <message>
        <source>
Windows metafile pictures cannot be read here; save the picture as PNG, JPEG or BMP first.</source>
        <translation>
这里不能读取 Windows 图元文件图片；请先把图片另存为 PNG、JPEG 或 BMP。</translation>
    </message>
</context>
<context>
    <name>TEditorButtons</name>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>TGifFrame</name>
    <message>
        <source>%1 could not be read as a GIF file.</source>
        <translation>%1 不能作为 GIF 文件读取。</translation>
    </message>
    <message>
        <source>GIF (*.gif)</source>
        <translation>GIF 动画 (*.gif)</translation>
    </message>
    <message>
        <source>Load（*.gif）</source>
        <translation>Load（*.gif）</translation>
    </message>
    <message>
        <source>Frame：</source>
        <translation>Frame：</translation>
    </message>
</context>
<context>
    <name>THelpWindow</name>
    <message>
        <source>Lumivox manual</source>
        <translation>Lumivox 使用手册</translation>
    </message>
</context>
<context>
    <name>TInputPasswordForm</name>
    <message>
        <source>PassWord</source>
        <translation>PassWord</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TItemEditorBase</name>
    <message>
        <source>It is a pipe, device or socket, not a file; nothing was written.</source>
        <translation>它是管道、设备或套接字，不是文件；什么也没有写入。</translation>
    </message>
    <message>
        <source>%1 could not be written.
%2</source>
        <translation>无法写入 %1。
%2</translation>
    </message>
    <message>
        <source>This page cannot store its document: %1. The last change is not stored; remove pictures or text to make it smaller.</source>
        <translation>此页无法保存其文档：%1。最后一次修改未保存；请删除一些图片或文字使其变小。</translation>
    </message>
</context>
<context>
    <name>TLightForm</name>
    <message>
        <source>%1: the card&apos;s brightness is %2</source>
        <translation>%1：控制卡的亮度为 %2</translation>
    </message>
    <message>
        <source>%1: brightness %2 sent</source>
        <translation>%1：已发送亮度 %2</translation>
    </message>
    <message>
        <source>Cannot connect control card</source>
        <translation>Cannot connect control card</translation>
    </message>
    <message>
        <source>Brightness Setup</source>
        <translation>Brightness Setup</translation>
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
        <translation>Read Current Brightness</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Brightness:%1</source>
        <translation>Brightness:%1</translation>
    </message>
    <message>
        <source>Send msg success</source>
        <translation>Send msg success</translation>
    </message>
</context>
<context>
    <name>TLinkEditor</name>
    <message>
        <source>Serial port</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>波特率：</translation>
    </message>
    <message>
        <source>host name, IPv4 or IPv6 address</source>
        <translation>主机名、IPv4 或 IPv6 地址</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>地址：</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试(&amp;T)</translation>
    </message>
    <message>
        <source>Ask the card at this link for its version</source>
        <translation>向此连接上的控制卡查询其版本</translation>
    </message>
    <message>
        <source>Link:</source>
        <translation>连接：</translation>
    </message>
    <message>
        <source>%1: (not on this machine)</source>
        <translation>%1：（本机没有）</translation>
    </message>
    <message>
        <source>Not a host name or an IPv4 or IPv6 address</source>
        <translation>不是主机名，也不是 IPv4 或 IPv6 地址</translation>
    </message>
    <message>
        <source>%1 answered: %2</source>
        <translation>%1 已应答：%2</translation>
    </message>
    <message>
        <source>No answer from %1</source>
        <translation>%1 没有应答</translation>
    </message>
    <message>
        <source>No answer from %1: %2</source>
        <translation>%1 没有应答：%2</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <source>The window will be in 中文 from the next start.</source>
        <translation>下次启动时窗口将使用中文。</translation>
    </message>
    <message>
        <source>The window will be in English from the next start.</source>
        <translation>下次启动时窗口将使用英文（English）。</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>未命名</translation>
    </message>
    <message>
        <source>%1 is not a Lumivox program file</source>
        <translation>%1 不是 Lumivox 节目文件</translation>
    </message>
    <message>
        <source>Cannot open the program file %1.
%2</source>
        <translation>无法打开节目文件 %1。
%2</translation>
    </message>
    <message>
        <source>The program file %1 is damaged: only part of it could be read.
%2

It will not be saved over without asking you first.</source>
        <translation>节目文件 %1 已损坏：只读出了一部分。
%2

在询问您之前不会覆盖保存它。</translation>
    </message>
    <message>
        <source>Cannot save the program file %1.
%2</source>
        <translation>无法保存节目文件 %1。
%2</translation>
    </message>
    <message>
        <source>The program was not saved. Close Lumivox anyway?</source>
        <translation>节目尚未保存。仍然关闭 Lumivox 吗？</translation>
    </message>
    <message>
        <source>No recovery copy: %1</source>
        <translation>没有恢复副本：%1</translation>
    </message>
    <message>
        <source>an untitled program</source>
        <translation>未命名的节目</translation>
    </message>
    <message>
        <source>Lumivox was not closed normally. Changes to %1 that were not saved are kept in a recovery copy of %2.

Restore them?</source>
        <translation>Lumivox 上次没有正常关闭。%1 中未保存的修改保存在 %2 的恢复副本里。

要恢复这些修改吗？</translation>
    </message>
    <message>
        <source>The recovery copy %1 cannot be read.
%2</source>
        <translation>无法读取恢复副本 %1。
%2</translation>
    </message>
    <message>
        <source>The medium may be full or was removed.</source>
        <translation>存储介质可能已满或已被拔出。</translation>
    </message>
    <message>
        <source>The folder does not exist or cannot be written.</source>
        <translation>文件夹不存在或不可写。</translation>
    </message>
    <message>
        <source>Cannot write the file %1.
%2</source>
        <translation>无法写入文件 %1。
%2</translation>
    </message>
    <message>
        <source>%1: written to %2</source>
        <translation>%1：已写入 %2</translation>
    </message>
    <message>
        <source>one colour</source>
        <translation>单色</translation>
    </message>
    <message>
        <source>two colours</source>
        <translation>双色</translation>
    </message>
    <message>
        <source>full colour</source>
        <translation>全彩</translation>
    </message>
    <message>
        <source>colour mode %1</source>
        <translation>颜色模式 %1</translation>
    </message>
    <message>
        <source>no zones</source>
        <translation>不分区</translation>
    </message>
    <message>
        <source>%1 zones</source>
        <translation>%1 个分区</translation>
    </message>
    <message>
        <source>The card at %1 reports %2; panel %3 is %4.</source>
        <translation>%1 的控制卡报告为 %2；屏 %3 为 %4。</translation>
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
        <translation>Return</translation>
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
        <translation>Clock</translation>
    </message>
    <message>
        <source>Tempe</source>
        <translation>Tempe</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Gif</source>
        <translation>Gif</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Del</translation>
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
        <translation>U-Flash</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>设置(&amp;S)</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>FreeSpace:</source>
        <translation>FreeSpace:</translation>
    </message>
    <message>
        <source>你的分区卡未设置分区,点击&apos;是&apos;设置分区.点击&apos;否&apos;设置为不分区</source>
        <translation>你的分区卡未设置分区,点击&apos;是&apos;设置分区.点击&apos;否&apos;设置为不分区</translation>
    </message>
    <message>
        <source>是否现在分区?</source>
        <translation>是否现在分区?</translation>
    </message>
    <message>
        <source>Version :V</source>
        <translation>Version :V</translation>
    </message>
    <message>
        <source>save ok。</source>
        <translation>save ok。</translation>
    </message>
    <message>
        <source>FreeSpace: %1</source>
        <translation>FreeSpace: %1</translation>
    </message>
    <message>
        <source>NoFreeSpace.</source>
        <translation>NoFreeSpace.</translation>
    </message>
    <message>
        <source>This play can&apos;t display in 8 pixels heigth panel。</source>
        <translation>This play can&apos;t display in 8 pixels heigth panel。</translation>
    </message>
    <message>
        <source>是否清除所有内容?</source>
        <comment>clearing the sign</comment>
        <translation>是否清除所有内容?</translation>
    </message>
    <message>
        <source>Are you sure.</source>
        <comment>clearing the sign</comment>
        <translation>Are you sure.</translation>
    </message>
    <message>
        <source>是否执行删除?</source>
        <comment>deleting a panel</comment>
        <translation>是否执行删除?</translation>
    </message>
    <message>
        <source>是否执行删除?</source>
        <comment>deleting a page</comment>
        <translation>是否执行删除?</translation>
    </message>
    <message>
        <source>Are you sure.</source>
        <comment>deleting a panel</comment>
        <translation>Are you sure.</translation>
    </message>
    <message>
        <source>Are you sure.</source>
        <comment>deleting a page</comment>
        <translation>Are you sure.</translation>
    </message>
    <message>
        <source>Timer</source>
        <comment>tool bar</comment>
        <translation>Timer</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>撤销“%1”(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>重做“%1”(&amp;R)</translation>
    </message>
    <message>
        <source>Add page</source>
        <translation>添加页面</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Move page up</source>
        <translation>上移页面</translation>
    </message>
    <message>
        <source>Move page down</source>
        <translation>下移页面</translation>
    </message>
    <message>
        <source>Move page</source>
        <translation>移动页面</translation>
    </message>
    <message>
        <source>Change panel settings</source>
        <translation>修改屏参数</translation>
    </message>
    <message>
        <source>Change zone</source>
        <translation>修改分区</translation>
    </message>
    <message>
        <source>Edit page</source>
        <translation>编辑页面</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>%1: add a page of this kind to the selected panel or zone, after the selected page (nothing is sent until you send it)</source>
        <translation>%1：在所选显示屏或分区中、所选页面之后添加一个此类页面（发送之前不会向控制卡发送任何内容）</translation>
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
        <translation>&amp;Export SD card format</translation>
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
        <translation>重新打开 Lumivox 上次打开的节目文件</translation>
    </message>
    <message>
        <source>Write this panel&apos;s pages to led.sd on a memory card or stick, for a sign that is loaded without a cable</source>
        <translation>把本显示屏的页面写入存储卡或U盘上的 led.sd，供不用连线装载节目的显示屏使用</translation>
    </message>
    <message>
        <source>Add &amp;text page</source>
        <translation>Add &amp;text page</translation>
    </message>
    <message>
        <source>Add RTL pag&amp;e</source>
        <translation>Add RTL pag&amp;e</translation>
    </message>
    <message>
        <source>Add &amp;bitmap page</source>
        <translation>Add &amp;bitmap page</translation>
    </message>
    <message>
        <source>Add t&amp;imer page</source>
        <translation>Add t&amp;imer page</translation>
    </message>
    <message>
        <source>Add te&amp;mperature</source>
        <translation>Add te&amp;mperature</translation>
    </message>
    <message>
        <source>Add &amp;clock</source>
        <translation>Add &amp;clock</translation>
    </message>
    <message>
        <source>Add &amp;GIF page</source>
        <translation>添加 GIF 页面(&amp;G)</translation>
    </message>
    <message>
        <source>Add audi&amp;o page</source>
        <translation>添加语音页面(&amp;O)</translation>
    </message>
    <message>
        <source>Add t&amp;able page</source>
        <translation>添加表格页面(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Delete current item</source>
        <translation>&amp;Delete current item</translation>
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
        <translation>&amp;Send all item to current panel</translation>
    </message>
    <message>
        <source>Stop curre&amp;nt item</source>
        <translation>Stop curre&amp;nt item</translation>
    </message>
    <message>
        <source>Delete the selected page or panel from the program (asks first)</source>
        <translation>从节目中删除所选页面或显示屏（先询问）</translation>
    </message>
    <message>
        <source>Add a panel: another sign, with its own card and link</source>
        <translation>添加显示屏：另一块屏，有自己的控制卡和连接</translation>
    </message>
    <message>
        <source>Delete the selected panel and its pages from the program</source>
        <translation>从节目中删除所选显示屏及其全部页面</translation>
    </message>
    <message>
        <source>&amp;Hardware</source>
        <translation>&amp;Hardware</translation>
    </message>
    <message>
        <source>&amp;Brightness</source>
        <translation>&amp;Brightness</translation>
    </message>
    <message>
        <source>&amp;Zone Setup</source>
        <translation>&amp;Zone Setup</translation>
    </message>
    <message>
        <source>&amp;Power</source>
        <translation>&amp;Power</translation>
    </message>
    <message>
        <source>&amp;Timer</source>
        <translation>&amp;Timer</translation>
    </message>
    <message>
        <source>&amp;Firmware upgrade</source>
        <translation>&amp;Firmware upgrade</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>使用手册(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Si&amp;mulated controller</source>
        <translation>模拟控制卡(&amp;M)</translation>
    </message>
    <message>
        <source>Read and set the card&apos;s size, colours and other hardware settings</source>
        <translation>读取和设置控制卡的尺寸、颜色等硬件参数</translation>
    </message>
    <message>
        <source>Set the sign&apos;s brightness on the card</source>
        <translation>设置控制卡上的显示屏亮度</translation>
    </message>
    <message>
        <source>Divide the sign into zones and send the layout to the card</source>
        <translation>把显示屏划分为分区，并把分区布局发送到控制卡</translation>
    </message>
    <message>
        <source>Switch the sign on or off, now or on a schedule</source>
        <translation>立即或按时间表开关显示屏</translation>
    </message>
    <message>
        <source>Set the card&apos;s clock to this computer&apos;s date and time</source>
        <translation>把控制卡的时钟校准为本机的日期和时间</translation>
    </message>
    <message>
        <source>Simulated controller: run a card inside Lumivox and show its virtual sign; what you send appears there</source>
        <translation>模拟控制卡：在 Lumivox 内运行一块控制卡并显示它的虚拟屏，发送的内容会显示在那里</translation>
    </message>
    <message>
        <source>Search: look for control cards on the serial ports and the network, and connect this panel to the one you choose</source>
        <translation>Search：在串口和网络上查找控制卡，并把本显示屏连接到所选的控制卡</translation>
    </message>
    <message>
        <source>Return: go back to the panel of the selected page</source>
        <translation>Return：回到所选页面所在的显示屏</translation>
    </message>
    <message>
        <source>Table pages cannot be added on their own. To show a table, add an Audio page and use Sheet &gt; 新建表格 (New table) in its editor; table pages in a program file open as they are.</source>
        <translation>表格页面不能单独添加。要显示表格，请添加一个 Audio 页面，并在其编辑器中使用 Sheet &gt; 新建表格；节目文件中已有的表格页面照常打开。</translation>
    </message>
    <message>
        <source>Add an audio page: text the card speaks as it shows it (enabled when the connected card plays audio)</source>
        <translation>添加语音页面：控制卡显示时同时朗读的文字（所连控制卡支持语音时可用）</translation>
    </message>
    <message>
        <source>Audio: %1</source>
        <translation>Audio：%1</translation>
    </message>
    <message>
        <source>Del: delete the selected page or panel from the program (asks first); the sign shows it until you send again</source>
        <translation>Del：从节目中删除所选页面或显示屏（先询问）；再次发送之前显示屏仍显示它</translation>
    </message>
    <message>
        <source>All: send every page of this panel to the card, replacing what it shows</source>
        <translation>All：把本显示屏的全部页面发送到控制卡，替换它正在显示的内容</translation>
    </message>
    <message>
        <source>Clear: erase every page on this panel&apos;s card, so the sign goes dark (asks first; the program keeps its pages)</source>
        <translation>Clear：清除本显示屏控制卡上的全部页面，显示屏变黑（先询问；节目中的页面保留）</translation>
    </message>
    <message>
        <source>Timer: set the card&apos;s clock to this computer&apos;s date and time</source>
        <translation>Timer：把控制卡的时钟校准为本机的日期和时间</translation>
    </message>
    <message>
        <source>U-Flash: write this panel&apos;s pages to led.sd on a memory card or stick, for a sign that is loaded without a cable</source>
        <translation>U-Flash：把本显示屏的页面写入存储卡或U盘上的 led.sd，供不用连线装载节目的显示屏使用</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>最近打开的文件(&amp;R)</translation>
    </message>
    <message>
        <source> (missing)</source>
        <translation>（已不存在）</translation>
    </message>
    <message>
        <source>%1 no longer exists; choose it to take it off the list</source>
        <translation>%1 已不存在；选择它可将其从列表中移除</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>没有最近打开的文件</translation>
    </message>
    <message>
        <source>Remove &amp;missing files</source>
        <translation>移除已不存在的文件(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Clear the list</source>
        <translation>清空列表(&amp;C)</translation>
    </message>
    <message>
        <source>%1 no longer exists.
Remove it from the recent files?</source>
        <translation>%1 已不存在。
要把它从最近打开的文件中移除吗？</translation>
    </message>
    <message>
        <source>A settings file is not used.
%1</source>
        <translation>一个设置文件未被使用。
%1</translation>
    </message>
    <message>
        <source>No recovery copy: an earlier one waits to be restored in %1</source>
        <translation>没有写恢复副本：较早的一份仍在 %1 等待恢复</translation>
    </message>
    <message>
        <source>It could not be renamed and stays where it is.</source>
        <translation>它无法改名，仍留在原处。</translation>
    </message>
    <message>
        <source>It was set aside as %1.</source>
        <translation>它已被移到一旁，改名为 %1。</translation>
    </message>
    <message>
        <source>The recovery copy %1 cannot be restored: %2
%3 Nothing was restored from it.</source>
        <translation>恢复副本 %1 无法恢复：%2
%3 没有从中恢复任何内容。</translation>
    </message>
    <message>
        <source>%1 is not a Lumivox program file; the restored work is kept as an untitled program.</source>
        <translation>%1 不是 Lumivox 节目文件；恢复的内容作为未命名节目保留。</translation>
    </message>
</context>
<context>
    <name>TMorePropertyForm</name>
    <message>
        <source>More properties</source>
        <translation>更多属性</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白</translation>
    </message>
    <message>
        <source>Clear the panel before showing the page</source>
        <translation>显示此页前先清屏</translation>
    </message>
    <message>
        <source>Every day (no date window)</source>
        <translation>每天（不限日期）</translation>
    </message>
    <message>
        <source>All day (no time window)</source>
        <translation>全天（不限时间）</translation>
    </message>
    <message>
        <source>Flash:</source>
        <translation>闪烁：</translation>
    </message>
    <message>
        <source>Flash cycle:</source>
        <translation>闪烁周期：</translation>
    </message>
    <message>
        <source>Loops:</source>
        <translation>循环次数：</translation>
    </message>
    <message>
        <source>Start date:</source>
        <translation>开始日期：</translation>
    </message>
    <message>
        <source>Stop date:</source>
        <translation>结束日期：</translation>
    </message>
    <message>
        <source>Start time:</source>
        <translation>开始时间：</translation>
    </message>
    <message>
        <source>Stop time:</source>
        <translation>结束时间：</translation>
    </message>
</context>
<context>
    <name>TPanelMoreForm</name>
    <message>
        <source>width %1 sent as %2</source>
        <translation>宽度 %1 按 %2 发送</translation>
    </message>
    <message>
        <source>height %1 sent as %2</source>
        <translation>高度 %1 按 %2 发送</translation>
    </message>
    <message>
        <source>%1: %2 (the card counts in steps of 8 pixels)</source>
        <translation>%1：%2（控制卡以 8 像素为单位）</translation>
    </message>
    <message>
        <source>%1: hardware parameters sent</source>
        <translation>%1：硬件参数已发送</translation>
    </message>
    <message>
        <source>Cannot connect control card</source>
        <translation>Cannot connect control card</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>Hardware Setup</source>
        <translation>Hardware Setup</translation>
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
        <translation>Width：</translation>
    </message>
    <message>
        <source>Height：</source>
        <translation>Height：</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>Data Pola:</source>
        <translation>Data Pola:</translation>
    </message>
    <message>
        <source>OE Pola:</source>
        <translation>OE Pola:</translation>
    </message>
    <message>
        <source>New ID</source>
        <translation>New ID</translation>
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
        <translation>RG Exch:</translation>
    </message>
    <message>
        <source>Mirror:</source>
        <translation>Mirror:</translation>
    </message>
    <message>
        <source>RAM：</source>
        <translation>RAM：</translation>
    </message>
    <message>
        <source>Scan Type</source>
        <translation>扫描方式</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Success To Read Parameter!</source>
        <translation>Success To Read Parameter!</translation>
    </message>
    <message>
        <source>Fail To Read Parameter!</source>
        <translation>Fail To Read Parameter!</translation>
    </message>
    <message>
        <source>Send msg success</source>
        <translation>Send msg success</translation>
    </message>
    <message>
        <source>15(Fast)</source>
        <translation>15(Fast)</translation>
    </message>
</context>
<context>
    <name>TPartitionForm</name>
    <message>
        <source>Zone Setup</source>
        <translation>Zone Setup</translation>
    </message>
    <message>
        <source>Partition</source>
        <translation>Partition</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>The panel size does not support this type of division</source>
        <translation>The panel size does not support this type of division</translation>
    </message>
</context>
<context>
    <name>TPartitionFrame</name>
    <message>
        <source>分区页</source>
        <translation>分区页</translation>
    </message>
    <message>
        <source>Area:%1</source>
        <translation>Area:%1</translation>
    </message>
</context>
<context>
    <name>TPowerForm</name>
    <message>
        <source>%1: power schedule sent</source>
        <translation>%1：开关机时间已发送</translation>
    </message>
    <message>
        <source>%1: power schedule read</source>
        <translation>%1：已读取开关机时间</translation>
    </message>
    <message>
        <source>Cannot connect control card</source>
        <translation>Cannot connect control card</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Don&apos;t Sleep</source>
        <translation>Don&apos;t Sleep</translation>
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
        <translation>Send</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Send msg success</source>
        <translation>Send msg success</translation>
    </message>
</context>
<context>
    <name>TPreviewFrame</name>
    <message>
        <source>Fit</source>
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>缩放：</translation>
    </message>
    <message>
        <source>Preview Display Effect</source>
        <translation>Preview Display Effect</translation>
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
        <translation>Total:%1</translation>
    </message>
</context>
<context>
    <name>TProgramTree</name>
    <message>
        <source>分区:%1</source>
        <translation>分区:%1</translation>
    </message>
</context>
<context>
    <name>TRTFFrame</name>
    <message>
        <source>%1 is not a rich-text (RTF) file.</source>
        <translation>%1 不是富文本（RTF）文件。</translation>
    </message>
    <message>
        <source>Rich text (*.rtf)</source>
        <translation>富文本 (*.rtf)</translation>
    </message>
    <message>
        <source>Horizontal   </source>
        <translation>Horizontal   </translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Splite:</source>
        <translation>Splite:</translation>
    </message>
</context>
<context>
    <name>TRtfEdit</name>
    <message>
        <source>撤销</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>全选</translation>
    </message>
</context>
<context>
    <name>TSDCardForm</name>
    <message>
        <source>Choose folder...</source>
        <translation>选择文件夹...</translation>
    </message>
    <message>
        <source>Choose U Flash</source>
        <translation>Choose U Flash</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Choose U Flash:</source>
        <translation>Choose U Flash:</translation>
    </message>
</context>
<context>
    <name>TScanPictures</name>
    <message>
        <source>1/16  16.0  1 data = 16 rows</source>
        <translation>1/16  16.0  1 路数据 = 16 行</translation>
    </message>
    <message>
        <source>1/8  8.0  1 data = 8 rows</source>
        <translation>1/8  8.0  1 路数据 = 8 行</translation>
    </message>
    <message>
        <source>1/8  8.1  fold up, 16 rows</source>
        <translation>1/8  8.1  向上折，16 行</translation>
    </message>
    <message>
        <source>1/8  8.2  fold down, 16 rows</source>
        <translation>1/8  8.2  向下折，16 行</translation>
    </message>
    <message>
        <source>1/4  4.1  fold up, 16 rows</source>
        <translation>1/4  4.1  向上折，16 行</translation>
    </message>
    <message>
        <source>1/4  4.2  fold down, 16 rows</source>
        <translation>1/4  4.2  向下折，16 行</translation>
    </message>
    <message>
        <source>1/4  4.3  fold up, 8 rows</source>
        <translation>1/4  4.3  向上折，8 行</translation>
    </message>
    <message>
        <source>1/4  4.4  fold down, 8 rows</source>
        <translation>1/4  4.4  向下折，8 行</translation>
    </message>
    <message>
        <source>%1  (no wiring drawn)</source>
        <translation>%1  （无走线图）</translation>
    </message>
</context>
<context>
    <name>TSearchForm</name>
    <message>
        <source>host name, IPv4 or IPv6 address</source>
        <translation>主机名、IPv4 或 IPv6 地址</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试(&amp;T)</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>地址：</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>Type an address and a port from 1 to 65535</source>
        <translation>请输入地址和 1 到 65535 之间的端口</translation>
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
        <translation>Auto Search</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Ports:</source>
        <translation>串口：</translation>
    </message>
    <message>
        <source>Net Test</source>
        <translation>Net Test</translation>
    </message>
    <message>
        <source>No serial ports found</source>
        <translation>没有找到串口</translation>
    </message>
</context>
<context>
    <name>TSendMsgPropertyFrame</name>
    <message>
        <source>More...</source>
        <translation>更多(&amp;M)...</translation>
    </message>
    <message>
        <source>Effect:</source>
        <translation>特效：</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>速度：</translation>
    </message>
    <message>
        <source>Stay:</source>
        <translation>停留：</translation>
    </message>
    <message>
        <source>Border:</source>
        <translation>边框：</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>颜色：</translation>
    </message>
</context>
<context>
    <name>TSharedMessages</name>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>Send msg success</source>
        <translation>Send msg success</translation>
    </message>
    <message>
        <source>Send msg fail.</source>
        <translation>Send msg fail.</translation>
    </message>
    <message>
        <source>Send msg fail</source>
        <translation>Send msg fail</translation>
    </message>
    <message>
        <source>Cannot connect control card</source>
        <translation>Cannot connect control card</translation>
    </message>
    <message>
        <source>the palys is over.</source>
        <translation>the palys is over.</translation>
    </message>
    <message>
        <source>save ok。</source>
        <translation>save ok。</translation>
    </message>
    <message>
        <source>No Found Card！</source>
        <translation>No Found Card！</translation>
    </message>
    <message>
        <source>Not Found Panel</source>
        <translation>Not Found Panel</translation>
    </message>
    <message>
        <source>Net Test</source>
        <translation>Net Test</translation>
    </message>
    <message>
        <source>Find....</source>
        <translation>Find....</translation>
    </message>
    <message>
        <source>%1: 1 page sent</source>
        <translation>%1：已发送 1 页</translation>
    </message>
    <message>
        <source>%1: %2 pages sent</source>
        <translation>%1：已发送 %2 页</translation>
    </message>
    <message>
        <source>%1: page deleted</source>
        <translation>%1：已删除该页</translation>
    </message>
    <message>
        <source>%1: the card&apos;s pages cleared</source>
        <translation>%1：已清除控制卡上的所有页</translation>
    </message>
    <message>
        <source>%1: zone layout sent</source>
        <translation>%1：分区已发送</translation>
    </message>
    <message>
        <source>%1: the card&apos;s clock set</source>
        <translation>%1：已校准控制卡时钟</translation>
    </message>
    <message>
        <source>the card stopped answering after %1 % of the send</source>
        <translation>发送到 %1% 时控制卡停止应答</translation>
    </message>
    <message>
        <source>These pages were not sent: %1.</source>
        <translation>以下页面未发送：%1。</translation>
    </message>
    <message>
        <source>These pages were not written: %1.</source>
        <translation>以下页面未写入：%1。</translation>
    </message>
    <message>
        <source>another send to %1 is running (%2)</source>
        <translation>另一个发往 %1 的发送正在进行（%2）</translation>
    </message>
    <message>
        <source>%1 at %2: %3</source>
        <translation>%1（%2）：%3</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>no answer from the controller</source>
        <translation>控制卡没有应答</translation>
    </message>
    <message>
        <source>the card stopped answering at the first page</source>
        <translation>控制卡在第一页时停止应答</translation>
    </message>
    <message>
        <source>is the system console; Lumivox does not write to it</source>
        <translation>是系统控制台；Lumivox 不会向它写入</translation>
    </message>
    <message>
        <source>Fail To Insert File</source>
        <translation>Fail To Insert File</translation>
    </message>
    <message>
        <source>Format &apos;%1&apos; No Support</source>
        <translation>Format &apos;%1&apos; No Support</translation>
    </message>
</context>
<context>
    <name>TSimulatedController</name>
    <message>
        <source>No controller answered. Start a simulated controller to try Lumivox without a sign?</source>
        <translation>没有控制卡应答。要启动模拟控制卡，在没有显示屏的情况下试用 Lumivox 吗？</translation>
    </message>
    <message>
        <source>Simulated controller: send to a virtual sign instead of a controller</source>
        <translation>模拟控制卡：发送到虚拟显示屏而不是控制卡</translation>
    </message>
    <message>
        <source>The simulated controller could not start.
%1</source>
        <translation>模拟控制卡无法启动。
%1</translation>
    </message>
    <message>
        <source>The simulated controller did not answer.</source>
        <translation>模拟控制卡没有应答。</translation>
    </message>
    <message>
        <source>Virtual sign - %1 - simulated controller on %2:%3</source>
        <translation>虚拟显示屏 - %1 - 模拟控制卡位于 %2:%3</translation>
    </message>
    <message>
        <source>Simulated controller</source>
        <translation>模拟控制卡</translation>
    </message>
    <message>
        <source>Simulated controller</source>
        <comment>tool bar</comment>
        <translation>模拟控制卡</translation>
    </message>
</context>
<context>
    <name>TSndProgressForm</name>
    <message>
        <source>Send Progress</source>
        <translation>Send Progress</translation>
    </message>
    <message>
        <source>Current Progress:</source>
        <translation>Current Progress:</translation>
    </message>
</context>
<context>
    <name>TTableFrame</name>
    <message>
        <source>%1 is not a table document of this program.</source>
        <translation>%1 不是本程序的表格文档。</translation>
    </message>
    <message>
        <source>Horizontal   </source>
        <translation>Horizontal   </translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Splite:</source>
        <translation>Splite:</translation>
    </message>
    <message>
        <source>%1: %2; the page was not changed.</source>
        <translation>%1：%2；此页未作修改。</translation>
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
        <translation>Description: {W} {S} to represent temperature, humidity; only 30 card support this function.</translation>
    </message>
    <message>
        <source>Tip: only the sensor to the correct installation,this function is available.</source>
        <translation>Tip: only the sensor to the correct installation,this function is available.</translation>
    </message>
</context>
<context>
    <name>TTemplateEditorBase</name>
    <message>
        <source>Text cut at %1 characters, the most a page&apos;s format holds: %2 characters were left out.</source>
        <translation>文字在第 %1 个字符处截断（该格式一页的上限）：%2 个字符被舍去。</translation>
    </message>
</context>
<context>
    <name>TTextFrame</name>
    <message>
        <source>Text cut at %1 characters, the most a text page holds: %2 characters were left out.</source>
        <translation>文字在第 %1 个字符处截断（文本页的上限）：%2 个字符被舍去。</translation>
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
</context>
<context>
    <name>TZoneLayoutModel</name>
    <message>
        <source>NoPartition</source>
        <translation>NoPartition</translation>
    </message>
    <message>
        <source>LRPartition</source>
        <translation>LRPartition</translation>
    </message>
    <message>
        <source>UDPartition</source>
        <translation>UDPartition</translation>
    </message>
    <message>
        <source>LMRPartition</source>
        <translation>LMRPartition</translation>
    </message>
    <message>
        <source>UMDPartition</source>
        <translation>UMDPartition</translation>
    </message>
    <message>
        <source>ThreePartition01</source>
        <translation>ThreePartition01</translation>
    </message>
    <message>
        <source>ThreePartition02</source>
        <translation>ThreePartition02</translation>
    </message>
    <message>
        <source>ThreePartition03</source>
        <translation>ThreePartition03</translation>
    </message>
    <message>
        <source>ThreePartition04</source>
        <translation>ThreePartition04</translation>
    </message>
    <message>
        <source>不分区</source>
        <translation>不分区</translation>
    </message>
    <message>
        <source>左右分区</source>
        <translation>左右分区</translation>
    </message>
    <message>
        <source>上下分区</source>
        <translation>上下分区</translation>
    </message>
    <message>
        <source>左中右分区</source>
        <translation>左中右分区</translation>
    </message>
    <message>
        <source>上中下分区</source>
        <translation>上中下分区</translation>
    </message>
    <message>
        <source>三分区方式1</source>
        <translation>三分区方式1</translation>
    </message>
    <message>
        <source>三分区方式2</source>
        <translation>三分区方式2</translation>
    </message>
    <message>
        <source>三分区方式3</source>
        <translation>三分区方式3</translation>
    </message>
    <message>
        <source>三分区方式4</source>
        <translation>三分区方式4</translation>
    </message>
</context>
</TS>
