# A password is imported by its user, "<user_id>".
terraform import velmora_iam_user_password.example u-1a2b3c4d
