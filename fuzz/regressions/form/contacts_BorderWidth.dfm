object Form1: TForm
  object Control1: TQXContactsTable
    BorderWidth = 2147483647
  end
end
