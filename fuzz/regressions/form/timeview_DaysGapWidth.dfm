object Form1: TForm
  object Control1: TQXTimeView
    DaysGapWidth = 2147483647
  end
end
