object Form1: TForm
  object Control1: TQXContactsTable
    CaptionHeight = 2147483647
  end
end
