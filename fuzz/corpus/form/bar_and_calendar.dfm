object Form1: TForm
  Left = 0
  Top = 0
  Width = 320
  Height = 240
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  ParentColor = False
  ParentFont = False
  Visible = False
  Ctl3D = True
  ParentCtl3D = False
  TabOrder = -1
  TabStop = False
  object Bar1: TQXBar
    Left = 8
    Top = 8
    Width = 120
    Height = 240
    ParentColor = False
    TabOrder = 0
    TabStop = False
    GroupsFont.Charset = DEFAULT_CHARSET
    GroupsFont.Color = clWindowText
    GroupsFont.Height = -11
    GroupsFont.Name = 'MS Sans Serif'
    GroupsFont.Style = []
    Groups.Data = {
      6400000003000000640000000900000053686F72746375747300000000100000
      80100000801000008001000F0000800100000000010000000000640000000200
      00006400000000000000FFFFFFFF05000000496E626F78000000000000000000
      000000006400000001000000FFFFFFFF0800000043616C656E64617200000000
      0000000005000000746F646179006400000007000000466F6C64657273000000
      0010000080100000801000008001020F00008001000000000000000000006400
      0000010000006400000002000000FFFFFFFF0600000044726166747300000000
      0000000000000000006400000008000000506963747572657300000000100000
      80100000801000008000424D8600000000000000360000002800000006000000
      04000000010018000000000050000000C40E0000C40E00000000000000000000
      FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0000FFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFFFFFFFF0000FFFFFF0000FFFFFFFFFFFFFFFFFFFFFFFFFF0000FFFFFFFF
      FFFFFFFFFFFFFFFFFFFFFFFFFFFF0000010F0000800100000000010000000000
      6400000000000000}
    VisibleGroup = 0
    VisibleGroupObject.Caption = 'Shortcuts'
    VisibleGroupObject.Style = gbColor
    VisibleGroupObject.Color = clBtnShadow
    VisibleGroupObject.StartColor = clBtnShadow
    VisibleGroupObject.EndColor = clBtnShadow
    VisibleGroupObject.CaptionColor = clBtnFace
    VisibleGroupObject.Tag = 0
  end
  object Cal1: TQXCalendar
    Left = 0
    Top = 0
    Width = 268
    Height = 135
    ParentColor = False
    TabOrder = 1
    TabStop = False
    Year = 2026
    Month = 12
    MonthsInWidth = 2
    ShowWeekNumbers = True
    MultiSelect = False
    FlatBorder = False
    WeekNumbersFont.Charset = DEFAULT_CHARSET
    WeekNumbersFont.Color = clWindowText
    WeekNumbersFont.Height = -11
    WeekNumbersFont.Name = 'MS Sans Serif'
    WeekNumbersFont.Style = []
    CustomCellsDraw = False
    CustomCaptionsDraw = False
    CustomTitlesDraw = False
    Cursor = crDefault
  end
end
