object Form1: TForm
  object Control1: TQXCTButtonsBar
    ButtonHeight = 2147483647
  end
end
