variable "initial_password" {
  description = "The user's first password, eight characters or more."
  type        = string
  sensitive   = true
}

resource "velmora_user" "grace" {
  email        = "grace@example.com"
  display_name = "Grace Hopper"
}

resource "velmora_iam_user_password" "example" {
  user_id  = velmora_user.grace.id
  password = var.initial_password
}
