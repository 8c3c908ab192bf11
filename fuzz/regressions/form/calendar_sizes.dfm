object Form1: TForm
  object Cal1: TQXCalendar
    MonthsInWidth = 10
    MonthsInHeight = 10
    DayWidth = 32767
    DayHeight = -32767
    CaptionHeight = 32767
    BorderWidth = 32767
    PopupListDays = 32767
  end
end
