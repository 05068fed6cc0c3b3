<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>NameTables</name>
    <message>
        <source>Static</source>
        <translation>静止</translation>
    </message>
    <message>
        <source>Move To Left</source>
        <translation>左移</translation>
    </message>
    <message>
        <source>Move To Right</source>
        <translation>右移</translation>
    </message>
    <message>
        <source>Move To Top</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Move To Bottom</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Snowing</source>
        <translation>飘雪</translation>
    </message>
    <message>
        <source>Bubble</source>
        <translation>冒泡</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>拉伸</translation>
    </message>
    <message>
        <source>The Fall</source>
        <translation>下落</translation>
    </message>
    <message>
        <source>Laser Up</source>
        <translation>向上镭射</translation>
    </message>
    <message>
        <source>Laser Down</source>
        <translation>向下镭射</translation>
    </message>
    <message>
        <source>Laser Right</source>
        <translation>向右镭射</translation>
    </message>
    <message>
        <source>Curtain Close</source>
        <translation>闭幕</translation>
    </message>
    <message>
        <source>Curtain Open</source>
        <translation>开幕</translation>
    </message>
    <message>
        <source>Curtain Left</source>
        <translation>左拉幕</translation>
    </message>
    <message>
        <source>Curtain Right</source>
        <translation>右拉幕</translation>
    </message>
    <message>
        <source>Right Of Arab</source>
        <translation>阿拉伯式右移</translation>
    </message>
    <message>
        <source>UDinterlaced</source>
        <translation>上下交错</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>随机</translation>
    </message>
    <message>
        <source>Blink</source>
        <translation>闪烁</translation>
    </message>
    <message>
        <source>Move To Right </source>
        <translation>右移 </translation>
    </message>
    <message>
        <source>Move To Top </source>
        <translation>上移 </translation>
    </message>
    <message>
        <source>Cover From Left</source>
        <translation>从左覆盖</translation>
    </message>
    <message>
        <source>Cover From Top</source>
        <translation>从上覆盖</translation>
    </message>
    <message>
        <source>Cover From Right</source>
        <translation>从右覆盖</translation>
    </message>
    <message>
        <source>Horizontal shutter</source>
        <translation>水平百叶窗</translation>
    </message>
    <message>
        <source>Block by Block</source>
        <translation>逐块显示</translation>
    </message>
    <message>
        <source>Vertical shutter</source>
        <translation>垂直百叶窗</translation>
    </message>
    <message>
        <source>LRClose</source>
        <translation>左右闭合</translation>
    </message>
    <message>
        <source>LROpen</source>
        <translation>左右展开</translation>
    </message>
    <message>
        <source>UDClose</source>
        <translation>上下闭合</translation>
    </message>
    <message>
        <source>UDOpen</source>
        <translation>上下展开</translation>
    </message>
    <message>
        <source>Horizontal cross</source>
        <translation>水平交叉</translation>
    </message>
    <message>
        <source>No</source>
        <translation>无</translation>
    </message>
    <message>
        <source>4 Pixels Of Red</source>
        <translation>4点红色</translation>
    </message>
    <message>
        <source>4 Pixels Of Gre</source>
        <translation>4点绿色</translation>
    </message>
    <message>
        <source>4 Pixels Of Yel</source>
        <translation>4点黄色</translation>
    </message>
    <message>
        <source>1 Pixel Of Red</source>
        <translation>1点红色</translation>
    </message>
    <message>
        <source>1 Pixel Of Gre</source>
        <translation>1点绿色</translation>
    </message>
    <message>
        <source>1 Pixel Of Yel</source>
        <translation>1点黄色</translation>
    </message>
    <message>
        <source>Flashing Of Red</source>
        <translation>红色闪烁</translation>
    </message>
    <message>
        <source>Flashing Of Gre</source>
        <translation>绿色闪烁</translation>
    </message>
    <message>
        <source>Flashing Of Yel</source>
        <translation>黄色闪烁</translation>
    </message>
    <message>
        <source>One Red Line Rol</source>
        <translation>单红线滚动</translation>
    </message>
    <message>
        <source>One Gre  Line Rol</source>
        <translation>单绿线滚动</translation>
    </message>
    <message>
        <source>One Yel   Line Rol</source>
        <translation>单黄线滚动</translation>
    </message>
    <message>
        <source>Two Red Lines Rol</source>
        <translation>双红线滚动</translation>
    </message>
    <message>
        <source>Two Gre  Lines Rol</source>
        <translation>双绿线滚动</translation>
    </message>
    <message>
        <source>Two Yel   Lines Rol</source>
        <translation>双黄线滚动</translation>
    </message>
    <message>
        <source>15(Fast)</source>
        <translation>15（最快）</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>16.0:No warp,1 data = 16 row.(16-P16)</source>
        <translation>16.0：不折行，1路数据 = 16行（16-P16）</translation>
    </message>
    <message>
        <source>8.0:No warp, 1 data = 8 row.(08-P08)</source>
        <translation>8.0：不折行，1路数据 = 8行（08-P08）</translation>
    </message>
    <message>
        <source>8.1:warp to up,1 data = 16 row(08-P16-08)</source>
        <translation>8.1：向上折行，1路数据 = 16行（08-P16-08）</translation>
    </message>
    <message>
        <source>8.2:warp to down,1 data = 16 row.(08-P16-08)</source>
        <translation>8.2：向下折行，1路数据 = 16行（08-P16-08）</translation>
    </message>
    <message>
        <source>4.0:Reserved</source>
        <translation>4.0：保留</translation>
    </message>
    <message>
        <source>4.1:warp to up,1 data = 16 row.(04-P16-08)</source>
        <translation>4.1：向上折行，1路数据 = 16行（04-P16-08）</translation>
    </message>
    <message>
        <source>4.2:warp to down,1 data = 16 row.(04-P16-08)</source>
        <translation>4.2：向下折行，1路数据 = 16行（04-P16-08）</translation>
    </message>
    <message>
        <source>4.3:warp to up,1 data = 8 row.(04-P08-08)</source>
        <translation>4.3：向上折行，1路数据 = 8行（04-P08-08）</translation>
    </message>
    <message>
        <source>4.4:warp to down,1 data = 8 row.(04-P08-08)</source>
        <translation>4.4：向下折行，1路数据 = 8行（04-P08-08）</translation>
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
        <translation>发音人：</translation>
    </message>
    <message>
        <source>Speed：</source>
        <translation>语速：</translation>
    </message>
    <message>
        <source>Tone：</source>
        <translation>音调：</translation>
    </message>
    <message>
        <source>Volume：</source>
        <translation>音量：</translation>
    </message>
    <message>
        <source>Warn：</source>
        <translation>提示音：</translation>
    </message>
    <message>
        <source>Font：</source>
        <translation>字号：</translation>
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
        <translation>载入</translation>
    </message>
    <message>
        <source>Stretch over the zone</source>
        <translation>拉伸铺满分区</translation>
    </message>
    <message>
        <source>Fit, keep proportions</source>
        <translation>完整显示，保持比例</translation>
    </message>
    <message>
        <source>Fill, keep proportions</source>
        <translation>铺满分区，保持比例</translation>
    </message>
    <message>
        <source>How a loaded picture is laid over the zone. Fit shows the whole picture with black bars; Fill covers the zone and cuts the rest.</source>
        <translation>载入的图片如何放入分区。完整显示：显示整张图片，两侧留黑边；铺满：覆盖整个分区，裁掉多余部分。</translation>
    </message>
</context>
<context>
    <name>TCounterFrame</name>
    <message>
        <source>9 days</source>
        <translation>9天</translation>
    </message>
    <message>
        <source>99 days</source>
        <translation>99天</translation>
    </message>
    <message>
        <source>999 days</source>
        <translation>999天</translation>
    </message>
    <message>
        <source>9999 days</source>
        <translation>9999天</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>格式：</translation>
    </message>
    <message>
        <source>Target:</source>
        <translation>目标日期：</translation>
    </message>
    <message>
        <source>Max:</source>
        <translation>最多：</translation>
    </message>
    <message>
        <source>The target is %1 days away: with %2 digit(s) the sign would show only the last ones. Choose %3 digits or a nearer date.</source>
        <translation>距目标日期还有 %1 天：只用 %2 位数字时，屏上只显示最后几位。请选择 %3 位数字或更近的日期。</translation>
    </message>
</context>
<context>
    <name>TCreateTableDlg</name>
    <message>
        <source>New Table</source>
        <translation>新建表格</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Col</source>
        <translation>列</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>边框</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>SheetWidth</source>
        <translation>表格宽度</translation>
    </message>
    <message>
        <source>SheetHeigth</source>
        <translation>表格高度</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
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
        <translation>型号：未知</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>硬件设置</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Zone Setup</source>
        <translation>分区设置</translation>
    </message>
    <message>
        <source>TYPE : </source>
        <translation>型号：</translation>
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
        <translation>设备正常……</translation>
    </message>
</context>
<context>
    <name>TEditToolFrame</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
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
        <translation>左对齐</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右对齐</translation>
    </message>
    <message>
        <source>Justify</source>
        <translation>两端对齐</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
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
        <translation>表格</translation>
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
        <translation>发送</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Sign %1 × %2 LEDs</source>
        <translation>显示屏 %1 × %2 点</translation>
    </message>
    <message>
        <source>%1 · zone %2 × %3 at %4, %5</source>
        <translation>%1 · 分区 %2 × %3，位于 %4, %5</translation>
    </message>
</context>
<context>
    <name>TFleetProgressForm</name>
    <message>
        <source>Send to all panels</source>
        <translation>发送到所有面板</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>屏</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Stop every sign after the page it is sending; each keeps the whole pages it has</source>
        <translation>每块屏发完正在发送的这一页后停止；各屏保留已完整收到的页面</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>page %1 of %2</source>
        <translation>第 %1 页，共 %2 页</translation>
    </message>
    <message>
        <source>sending</source>
        <translation>正在发送</translation>
    </message>
    <message>
        <source>not sent</source>
        <translation>未发送</translation>
    </message>
    <message>
        <source>stopped; the sign holds %1 of %2 pages</source>
        <translation>已停止；该屏有 %2 页中的 %1 页</translation>
    </message>
    <message>
        <source>done, %1 pages</source>
        <translation>完成，%1 页</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>失败：%1</translation>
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
        <translation>载入（*.gif）</translation>
    </message>
    <message>
        <source>Frame：</source>
        <translation>边框：</translation>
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
        <translation>密码</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Access code for the card&apos;s hardware settings.
The basic code opens the settings, the full code also the advanced ones; both are set in Config.ini, section [ACCESS].</source>
        <translation>控制卡硬件设置的访问密码。
基本密码打开设置，完整密码还可打开高级设置；两者都在 Config.ini 的 [ACCESS] 节中设置。</translation>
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
        <translation>无法连接控制卡</translation>
    </message>
    <message>
        <source>Brightness Setup</source>
        <translation>亮度设置</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Read Current Brightness</source>
        <translation>读取当前亮度</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Brightness:%1</source>
        <translation>亮度：%1</translation>
    </message>
    <message>
        <source>Send msg success</source>
        <translation>发送成功</translation>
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
        <translation>添加屏</translation>
    </message>
    <message>
        <source>Delete panel</source>
        <translation>删除屏</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>RTF</source>
        <translation>富文本</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>日期时间</translation>
    </message>
    <message>
        <source>Tempe</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>倒计时</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>表格</translation>
    </message>
    <message>
        <source>Gif</source>
        <translation>动画</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>语音</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部发送</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清屏</translation>
    </message>
    <message>
        <source>U-Flash</source>
        <translation>U盘</translation>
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
        <translation>剩余空间：</translation>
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
        <translation>版本：V</translation>
    </message>
    <message>
        <source>save ok。</source>
        <translation>保存成功。</translation>
    </message>
    <message>
        <source>FreeSpace: %1</source>
        <translation>剩余空间：%1</translation>
    </message>
    <message>
        <source>NoFreeSpace.</source>
        <translation>没有剩余空间。</translation>
    </message>
    <message>
        <source>This play can&apos;t display in 8 pixels heigth panel。</source>
        <translation>此节目无法在8点高的屏上显示。</translation>
    </message>
    <message>
        <source>是否清除所有内容?</source>
        <comment>clearing the sign</comment>
        <translation>是否清除所有内容?</translation>
    </message>
    <message>
        <source>Are you sure.</source>
        <comment>clearing the sign</comment>
        <translation>确定吗？</translation>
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
        <translation>确定吗？</translation>
    </message>
    <message>
        <source>Are you sure.</source>
        <comment>deleting a page</comment>
        <translation>确定吗？</translation>
    </message>
    <message>
        <source>Timer</source>
        <comment>tool bar</comment>
        <translation>校时</translation>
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
        <translation>新建(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>打开(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>另存为(&amp;A)...</translation>
    </message>
    <message>
        <source>&amp;Export SD card format</source>
        <translation>导出SD卡格式(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;History file...</source>
        <translation>历史文件(&amp;H)...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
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
        <translation>添加文本页(&amp;T)</translation>
    </message>
    <message>
        <source>Add RTL pag&amp;e</source>
        <translation>添加富文本页(&amp;E)</translation>
    </message>
    <message>
        <source>Add &amp;bitmap page</source>
        <translation>添加图片页(&amp;B)</translation>
    </message>
    <message>
        <source>Add t&amp;imer page</source>
        <translation>添加日期时间页(&amp;I)</translation>
    </message>
    <message>
        <source>Add te&amp;mperature</source>
        <translation>添加温度页(&amp;M)</translation>
    </message>
    <message>
        <source>Add &amp;clock</source>
        <translation>添加表盘(&amp;C)</translation>
    </message>
    <message>
        <source>Add audi&amp;o page</source>
        <translation>添加语音页面(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Delete current item</source>
        <translation>删除当前页(&amp;D)</translation>
    </message>
    <message>
        <source>Add &amp;panel</source>
        <translation>添加屏(&amp;P)</translation>
    </message>
    <message>
        <source>De&amp;lete panel</source>
        <translation>删除屏(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Send all item to current panel</source>
        <translation>全部发送到当前屏(&amp;S)</translation>
    </message>
    <message>
        <source>Stop curre&amp;nt item</source>
        <translation>停止当前页(&amp;N)</translation>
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
        <translation>硬件设置(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Brightness</source>
        <translation>亮度(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Zone Setup</source>
        <translation>分区设置(&amp;Z)</translation>
    </message>
    <message>
        <source>&amp;Power</source>
        <translation>定时开关屏(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Timer</source>
        <translation>校时(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Firmware upgrade</source>
        <translation>固件升级(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>使用手册(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>关于(&amp;A)</translation>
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
        <source>With the card&apos;s zones, the pages in no zone of them (%1) move to zone 1.</source>
        <translation>采用控制卡的分区后，不在任何分区中的页面（%1 个）将移到分区1。</translation>
    </message>
    <message>
        <source>Add GI&amp;F page</source>
        <translation>添加 GIF 页面(&amp;F)</translation>
    </message>
    <message>
        <source>Add table pa&amp;ge</source>
        <translation>添加表格页面(&amp;G)</translation>
    </message>
    <message>
        <source>Send to &amp;all panels</source>
        <translation>发送到所有面板(&amp;A)</translation>
    </message>
    <message>
        <source>Send to all panels: send every page of every panel to its own card, all signs at once, with a list of how far each has come</source>
        <translation>发送到所有面板：把每个面板的所有页面同时发送到各自的控制卡，并列出每块屏的进度</translation>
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
    <message numerus="yes">
        <source>Every sign took the program (%n signs).</source>
        <translation>
            <numerusform>所有屏都已收到节目（共 %n 块）。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n signs took the program.</source>
        <translation>
            <numerusform>%n 块屏中有 %1 块收到了节目。</numerusform>
        </translation>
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
        <translation>无法连接控制卡</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>静止</translation>
    </message>
    <message>
        <source>Hardware Setup</source>
        <translation>硬件设置</translation>
    </message>
    <message>
        <source>Panel</source>
        <translation>屏</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Width：</source>
        <translation>宽度：</translation>
    </message>
    <message>
        <source>Height：</source>
        <translation>高度：</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>颜色：</translation>
    </message>
    <message>
        <source>Data Pola:</source>
        <translation>数据极性：</translation>
    </message>
    <message>
        <source>OE Pola:</source>
        <translation>OE极性：</translation>
    </message>
    <message>
        <source>New ID</source>
        <translation>新地址</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>No</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>RG Exch:</source>
        <translation>红绿互换：</translation>
    </message>
    <message>
        <source>Mirror:</source>
        <translation>镜像：</translation>
    </message>
    <message>
        <source>RAM：</source>
        <translation>内存：</translation>
    </message>
    <message>
        <source>Scan Type</source>
        <translation>扫描方式</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>扫描方式</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>Success To Read Parameter!</source>
        <translation>读取参数成功！</translation>
    </message>
    <message>
        <source>Fail To Read Parameter!</source>
        <translation>读取参数失败！</translation>
    </message>
    <message>
        <source>Send msg success</source>
        <translation>发送成功</translation>
    </message>
    <message>
        <source>15(Fast)</source>
        <translation>15（最快）</translation>
    </message>
</context>
<context>
    <name>TPartitionForm</name>
    <message>
        <source>Zone Setup</source>
        <translation>分区设置</translation>
    </message>
    <message>
        <source>Partition</source>
        <translation>分区</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The panel size does not support this type of division</source>
        <translation>屏的尺寸不支持这种分区方式</translation>
    </message>
    <message>
        <source>WidthOfArea1:</source>
        <translation>分区1宽度：</translation>
    </message>
    <message>
        <source>WidthOfArea2:</source>
        <translation>分区2宽度：</translation>
    </message>
    <message>
        <source>WidthOfArea3:</source>
        <translation>分区3宽度：</translation>
    </message>
    <message>
        <source>HeigthOfArea1:</source>
        <translation>分区1高度：</translation>
    </message>
    <message>
        <source>HeigthOfArea2:</source>
        <translation>分区2高度：</translation>
    </message>
    <message>
        <source>HeigthOfArea3:</source>
        <translation>分区3高度：</translation>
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
        <translation>分区：%1</translation>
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
        <translation>无法连接控制卡</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>定时开关屏</translation>
    </message>
    <message>
        <source>Don&apos;t Sleep</source>
        <translation>不休眠</translation>
    </message>
    <message>
        <source>Wake up:</source>
        <translation>开屏时间：</translation>
    </message>
    <message>
        <source>Sleep:</source>
        <translation>关屏时间：</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>Send msg success</source>
        <translation>发送成功</translation>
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
        <translation>预览显示效果</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>共：</translation>
    </message>
    <message>
        <source>Page:</source>
        <translation>页：</translation>
    </message>
    <message>
        <source>Total:%1</source>
        <translation>共：%1</translation>
    </message>
</context>
<context>
    <name>TProgramTree</name>
    <message>
        <source>分区:%1</source>
        <translation>分区:%1</translation>
    </message>
    <message>
        <source>image</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>日期时间</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>COUNTER</source>
        <translation>倒计时</translation>
    </message>
    <message>
        <source>Dial</source>
        <translation>表盘</translation>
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
        <translation>水平   </translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>载入</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Splite:</source>
        <translation>分页：</translation>
    </message>
    <message>
        <source>The sign shows one line %1 LEDs high: it cuts off the top or bottom of the marked lines. Make it one line, or choose Vertical to show the lines one after another.</source>
        <translation>屏上只显示一行、高 %1 个 LED：标出的行顶部或底部会被截掉。请改成一行，或选择“垂直”让各行依次显示。</translation>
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
        <translation>选择U盘</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Choose U Flash:</source>
        <translation>选择U盘：</translation>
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
        <translation>搜索</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Auto Search</source>
        <translation>自动搜索</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>速度：</translation>
    </message>
    <message>
        <source>Ports:</source>
        <translation>串口：</translation>
    </message>
    <message>
        <source>Net Test</source>
        <translation>网络测试</translation>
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
        <translation>发送成功</translation>
    </message>
    <message>
        <source>Send msg fail.</source>
        <translation>发送失败。</translation>
    </message>
    <message>
        <source>Send msg fail</source>
        <translation>发送失败</translation>
    </message>
    <message>
        <source>Cannot connect control card</source>
        <translation>无法连接控制卡</translation>
    </message>
    <message>
        <source>the palys is over.</source>
        <translation>节目已满。</translation>
    </message>
    <message>
        <source>save ok。</source>
        <translation>保存成功。</translation>
    </message>
    <message>
        <source>No Found Card！</source>
        <translation>未找到控制卡！</translation>
    </message>
    <message>
        <source>Not Found Panel</source>
        <translation>未找到屏</translation>
    </message>
    <message>
        <source>Net Test</source>
        <translation>网络测试</translation>
    </message>
    <message>
        <source>Find....</source>
        <translation>查找中....</translation>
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
        <translation>插入文件失败</translation>
    </message>
    <message>
        <source>Format &apos;%1&apos; No Support</source>
        <translation>不支持格式“%1”</translation>
    </message>
    <message>
        <source>Send stopped</source>
        <translation>发送已停止</translation>
    </message>
    <message>
        <source>%1: stopped; the sign holds %2 of %3 pages</source>
        <translation>%1：已停止；该屏有 %3 页中的 %2 页</translation>
    </message>
    <message>
        <source>stopped; the card did not confirm the %1 pages it was sent</source>
        <translation>已停止；控制卡没有确认已发送的 %1 页</translation>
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
        <translation>发送进度</translation>
    </message>
    <message>
        <source>Current Progress:</source>
        <translation>当前进度：</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Stop the send after the page that is going out now; the sign keeps the whole pages it has</source>
        <translation>发完正在发送的这一页后停止；屏保留已完整收到的页面</translation>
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
        <translation>水平   </translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>载入</translation>
    </message>
    <message>
        <source>Splite:</source>
        <translation>分页：</translation>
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
        <translation>格式：</translation>
    </message>
    <message>
        <source>Description: {W} {S} to represent temperature, humidity; only 30 card support this function.</source>
        <translation>说明：{W} {S} 分别表示温度、湿度；只有30卡支持此功能。</translation>
    </message>
    <message>
        <source>Tip: only the sensor to the correct installation,this function is available.</source>
        <translation>提示：只有正确安装传感器，此功能才可用。</translation>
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
    <message>
        <source>On the sign, without line breaks: %1</source>
        <translation>屏上显示（不换行）：%1</translation>
    </message>
</context>
<context>
    <name>TTimerFrame</name>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Dial</source>
        <translation>表盘</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>格式：</translation>
    </message>
    <message>
        <source>year, last two digits</source>
        <translation>年份后两位</translation>
    </message>
    <message>
        <source>month</source>
        <translation>月</translation>
    </message>
    <message>
        <source>day</source>
        <translation>日</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>时</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>分</translation>
    </message>
    <message>
        <source>second</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>day of the week</source>
        <translation>星期</translation>
    </message>
    <message>
        <source>Placeholders: %1</source>
        <translation>占位符：%1</translation>
    </message>
</context>
<context>
    <name>TZoneLayoutModel</name>
    <message>
        <source>NoPartition</source>
        <translation>不分区</translation>
    </message>
    <message>
        <source>LRPartition</source>
        <translation>左右分区</translation>
    </message>
    <message>
        <source>UDPartition</source>
        <translation>上下分区</translation>
    </message>
    <message>
        <source>LMRPartition</source>
        <translation>左中右分区</translation>
    </message>
    <message>
        <source>UMDPartition</source>
        <translation>上中下分区</translation>
    </message>
    <message>
        <source>ThreePartition01</source>
        <translation>三分区方式1</translation>
    </message>
    <message>
        <source>ThreePartition02</source>
        <translation>三分区方式2</translation>
    </message>
    <message>
        <source>ThreePartition03</source>
        <translation>三分区方式3</translation>
    </message>
    <message>
        <source>ThreePartition04</source>
        <translation>三分区方式4</translation>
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
