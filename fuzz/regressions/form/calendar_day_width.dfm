object Form1: TForm
  object Cal1: TQXCalendar
    DayWidth = 1000000000
  end
end
